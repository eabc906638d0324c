// libFuzzer entry: assembles each input in memory through both passes,
// exactly as tarnic does with a source file, with fresh tables each time.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "driver.h"
#include "instruction.h"
#include "symbols.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    return f.Create("/dev/null") ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FILE* source = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (source == nullptr)
        return 0;
    ClearSymbols();
    ClearInstruction();
    RunPasses(source);
    std::fclose(source);
    return 0;
}
