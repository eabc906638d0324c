#include "testreport.h"

#include "jsontext.h"
#include "statereport.h"
#include "stopdescription.h"
#include "translation.h"
#include "utf8text.h"

namespace {

// Text for an XML attribute or element: the five special characters
// escaped, control characters XML cannot hold dropped, and bytes that are
// no UTF-8 replaced, as the document declares UTF-8.
std::string Xml(const std::string& text)
{
    std::string xml;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Text::SequenceLength(text, i);
        if (length != 1) {
            xml += length == 0 ? Utf8Text::kReplacement : std::string_view(text).substr(i, length);
            i += length == 0 ? 1 : length;
            continue;
        }
        const char c = text[i++];
        switch (c) {
        case '&': xml += "&amp;"; break;
        case '<': xml += "&lt;"; break;
        case '>': xml += "&gt;"; break;
        case '"': xml += "&quot;"; break;
        case '\'': xml += "&apos;"; break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t')
                xml += c;
            else
                xml += '?';
        }
    }
    return xml;
}

}  // namespace

int TestReport::Passed() const
{
    int passed = 0;
    for (const CaseResult& result : results_)
        passed += result.Passed() ? 1 : 0;
    return passed;
}

std::string TestReport::Failure(const CaseResult& result) const
{
    std::string text;
    for (const Mismatch& mismatch : result.mismatches) {
        // TRANSLATORS: "r3: expected 0x002A (42), got 0x0000 (0)"; the
        // relation is = or <= or >=, shown only when it is not =.
        const std::string relation = mismatch.relation == "=" ? "" : mismatch.relation + " ";
        text += "  " + Format(_("%s: expected %s%s, got %s"), mismatch.what.c_str(), relation.c_str(),
                              mismatch.expected.c_str(), mismatch.actual.c_str()) +
                "\n";
    }
    text += "  " + Format(_("stopped: %s"), StopDescription::Sentence(result.stop, result.cycles, program_).c_str()) +
            "\n";
    return text;
}

std::string TestReport::SummaryLine() const
{
    return Format(_("%d passed, %d failed"), Passed(), Failed()) + "\n";
}

std::string TestReport::Text() const
{
    std::string text;
    for (const CaseResult& result : results_) {
        if (result.Passed())
            continue;
        text += Format(_("FAIL %s (line %d)"), result.testCase->name.c_str(), result.testCase->line) + "\n";
        text += Failure(result);
    }
    return text + SummaryLine();
}

std::string TestReport::Json(const std::string& moreMembers) const
{
    std::string json = Format("{\"passed\": %d, \"failed\": %d, \"cases\": [", Passed(), Failed());
    for (std::size_t i = 0; i < results_.size(); ++i) {
        const CaseResult& result = results_[i];
        json += Format("%s{\"name\": %s, \"testLine\": %d, \"passed\": %s, ", i == 0 ? "" : ", ",
                       JsonText::String(result.testCase->name).c_str(), result.testCase->line,
                       result.Passed() ? "true" : "false");
        json += StateReport::JsonStop(result.stop, result.cycles, program_);
        json += Format(", \"pc\": %u, \"failures\": [", result.pc);
        for (std::size_t k = 0; k < result.mismatches.size(); ++k) {
            const Mismatch& mismatch = result.mismatches[k];
            json += Format("%s{\"what\": %s, \"relation\": %s, \"expected\": %s, \"actual\": %s, \"line\": %d}",
                           k == 0 ? "" : ", ", JsonText::String(mismatch.what).c_str(),
                           JsonText::String(mismatch.relation).c_str(), mismatch.expectedJson.c_str(),
                           mismatch.actualJson.c_str(), mismatch.line);
        }
        json += "]}";
    }
    return json + "]" + moreMembers + "}\n";
}

std::string TestReport::Junit(const std::string& suiteName, const std::string& className) const
{
    double total = 0;
    for (const CaseResult& result : results_)
        total += result.seconds;
    // Untranslated: the JUnit format's own words, from here to the end.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Untranslated: the JUnit format.
    xml += Format("<testsuites tests=\"%zu\" failures=\"%d\" errors=\"0\" time=\"%.6f\">\n", results_.size(),
                  Failed(), total);
    // Untranslated: the JUnit format.
    xml += Format("  <testsuite name=\"%s\" tests=\"%zu\" failures=\"%d\" errors=\"0\" skipped=\"0\" time=\"%.6f\">\n",
                  Xml(suiteName).c_str(), results_.size(), Failed(), total);
    for (const CaseResult& result : results_) {
        // Untranslated: the JUnit format.
        xml += Format("    <testcase name=\"%s\" classname=\"%s\" time=\"%.6f\"", Xml(result.testCase->name).c_str(),
                      Xml(className).c_str(), result.seconds);
        if (result.Passed()) {
            xml += "/>\n";
            continue;
        }
        const Mismatch& first = result.mismatches.front();
        const std::string message = Format(_("%s: expected %s, got %s"), first.what.c_str(), first.expected.c_str(),
                                           first.actual.c_str());
        // Untranslated: the JUnit format.
        xml += Format(">\n      <failure message=\"%s\" type=\"mismatch\">%s</failure>\n    </testcase>\n",
                      Xml(message).c_str(), Xml(Failure(result)).c_str());
    }
    return xml + "  </testsuite>\n</testsuites>\n";
}
