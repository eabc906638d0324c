#include "testrunner.h"

#include "caserunner.h"
#include "interrupt.h"
#include "translation.h"

bool TestRunner::Run(const TestCase& testCase, CaseResult& result) const
{
    if (trace_ != nullptr)
        trace_->Heading(Format(_("case %s"), testCase.name.c_str()));
    CaseRunner(setup_).Run(testCase, Interrupt::StopRequest(), trace_, result);
    return !(result.stop.kind == StopKind::interrupted && Interrupt::Requested());
}
