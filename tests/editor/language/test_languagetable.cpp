// The table of the language: exactly the assembler's keywords, what the
// colouring takes from it, condition codes as the assembler gives them,
// and the texts in both interface languages.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "guitest.h"
#include "language/languagetable.h"
#include "language/sourcelanguage.h"
#include "editing/sourcelexer.h"
#include "spanishlocale.h"

namespace {

std::string ScannerRules()
{
    std::ifstream in(TEST_SOURCE_DIR "/assembler/scanner.l");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words the assembler's scanner matches as keywords: every quoted word
// that starts a rule, "ira"[0-3] standing for four of them. "r" alone is
// the start of a register number.
std::set<std::string> ScannerKeywords()
{
    std::set<std::string> words;
    const std::regex rule(R"re(^"([a-z]+)"(\[0-3\])?)re");
    std::istringstream lines(ScannerRules());
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (!std::regex_search(line, match, rule) || match[1] == "r")
            continue;
        if (match[2].matched) {
            for (char digit = '0'; digit <= '3'; ++digit)
                words.insert(match[1].str() + digit);
        } else {
            words.insert(match[1]);
        }
    }
    return words;
}

std::set<std::string> TableWords()
{
    std::set<std::string> words;
    for (const LanguageTable::Entry& entry : LanguageTable::Entries())
        words.insert(entry.word);
    return words;
}

// A form written out as a student would: each operand replaced by one of
// its kind. The destination is rq, which takes any pair of sources.
std::string Instance(const char* form)
{
    const std::map<wxString, std::vector<std::string>> examples = {
        {"name", {"acc"}},     {"register", {"r1"}},  {"address", {"16"}},      {"count", {"5"}},
        {"target", {"start"}}, {"condition", {"uz"}}, {"source", {"r1"}},       {"destination", {"rq"}},
        {"operand", {"r1", "r2"}}};
    std::string text;
    std::map<wxString, std::size_t> used;
    for (const LanguageTable::FormPart& part : LanguageTable::FormParts(form)) {
        if (part.operand < 0) {
            text += part.text.ToStdString();
            continue;
        }
        const auto& choices = examples.at(part.name);
        text += choices[std::min(used[part.name]++, choices.size() - 1)];
    }
    return text;
}

// A whole program around one form: the form is its header or its end, or
// a statement after a line with the label "start".
std::string ProgramWith(const LanguageTable::Entry& entry, const std::string& form)
{
    if (form.rfind("program", 0) == 0)
        return form + "\nstart: nop\nend\n";
    if (form == "end")
        return "program demo\nstart: nop\n" + form + "\n";
    const std::string statement = entry.kind == LanguageTable::Kind::Condition ? "ret(" + form + ")" : form;
    return "program demo\nstart: nop;\n" + statement + "\nend\n";
}

// What tarnic says of a source on standard error; nothing when it accepts it.
std::string Assembled(const wxString& folder, const std::string& source)
{
    const wxString path = folder + "/form.src";
    WriteBytes(path, source);
    const std::string command = std::string(TARNIC_PATH) + " '" + path.ToStdString() + "' 2>&1 >/dev/null";
    std::string said;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            said += buffer;
        if (pclose(pipe) != 0)
            said += "(tarnic failed)";
    }
    return said;
}

} // namespace

TEST(LanguageTable, EveryFormIsOneTheAssemblerAccepts)
{
    const wxString folder = MakeTempFolder("kestrel-forms");
    int forms = 0;
    for (const LanguageTable::Entry& entry : LanguageTable::Entries())
        for (const char* form : entry.forms) {
            const std::string source = ProgramWith(entry, Instance(form));
            EXPECT_EQ("", Assembled(folder, source)) << entry.word << ": " << form << "\n" << source;
            ++forms;
        }
    EXPECT_GT(forms, static_cast<int>(LanguageTable::Entries().size())) << "several words have more than one";
    // The check can fail: a form tarnic refuses is caught.
    EXPECT_NE("", Assembled(folder, "program demo\nstart: nop;\nira0 = r1 + r2\nend\n"));
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST(LanguageTable, HoldsExactlyTheAssemblersKeywords)
{
    const std::set<std::string> scanner = ScannerKeywords();
    ASSERT_GT(scanner.size(), 70u) << "the scanner's rules were read";
    EXPECT_EQ(scanner, TableWords());
    EXPECT_EQ(TableWords().size(), LanguageTable::Entries().size()) << "no word twice";
}

TEST(LanguageTable, FindsKeywordsInAnyCaseAndNothingElse)
{
    for (const char* word : {"jump", "JUMP", "Jump", "muse", "IRB3", "Program"}) {
        const LanguageTable::Entry* entry = LanguageTable::Find(wxString(word));
        ASSERT_NE(nullptr, entry) << word;
        EXPECT_EQ(wxString(word).Lower(), entry->word);
    }
    for (const char* word : {"", "jumpx", "jum", "r5", "r0", "ira4", "label", "programme"})
        EXPECT_EQ(nullptr, LanguageTable::Find(wxString(word))) << word;
    EXPECT_EQ(nullptr, LanguageTable::Find(wxString::FromUTF8("jümp")));
}

TEST(LanguageTable, ColouringTakesKeywordsAndRegistersFromIt)
{
    for (const LanguageTable::Entry& entry : LanguageTable::Entries()) {
        const std::string word = entry.word;
        std::string styles(word.size(), '\0');
        SourceLexer::Classify(word.data(), word.size(), false, &styles[0]);
        const char expected = entry.kind == LanguageTable::Kind::Register ? SourceLanguage::STYLE_REGISTER
                                                                          : SourceLanguage::STYLE_KEYWORD;
        EXPECT_EQ(std::string(word.size(), expected), styles) << word;
    }
}

// The code in each condition's description is the one the assembler
// encodes, and the register named is the one its first letters select.
TEST(LanguageTable, ConditionsCarryTheAssemblersCodes)
{
    std::map<std::string, int> codes;
    const std::regex rule(R"re(^"([a-z]+)"\s+\{ return Valued\(TOK_CONDITION, (\d+)\); \})re");
    std::istringstream lines(ScannerRules());
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_search(line, match, rule))
            codes[match[1]] = std::stoi(match[2]);
    }
    ASSERT_EQ(32u, codes.size());
    int conditions = 0;
    for (const LanguageTable::Entry& entry : LanguageTable::Entries()) {
        if (entry.kind != LanguageTable::Kind::Condition)
            continue;
        ++conditions;
        const std::string word = entry.word;
        ASSERT_TRUE(codes.count(word)) << word;
        const std::string description = entry.description;
        EXPECT_NE(std::string::npos, description.find("(CondCode " + std::to_string(codes[word]) + ")"))
            << word << ": " << description;
        const bool macro = word[word[0] == 'n' ? 1 : 0] == 'm';
        EXPECT_EQ(0u, description.find(macro ? "Macro status" : "Micro status")) << word;
        // Bit 4 negates: a negated flag reads "not" or "no", a negated
        // relation turns "greater" into "smaller or equal" and back.
        const int code = codes[word];
        if ((code & 8) == 0)
            EXPECT_EQ((code & 16) != 0, description.find(": no") != std::string::npos) << word;
        else
            EXPECT_EQ((code & 16) != 0, description.find("or equal") != std::string::npos) << word;
    }
    EXPECT_EQ(32, conditions);
}

TEST(LanguageTable, FormsShowTranslatedOperandsInOrder)
{
    const LanguageTable::Entry* jump = LanguageTable::Find(wxString("jump"));
    ASSERT_NE(nullptr, jump);
    EXPECT_EQ("jump(target)\njump(target, condition)\n"
              "Jumps to the target: Sequencer 3, ConstantAddr = target; with a condition only when "
              "it holds (CondEnable 0, CondCode = condition)",
              LanguageTable::HoverText(*jump));
    const auto parts = LanguageTable::FormParts("comp(<operand>, <operand>)");
    ASSERT_EQ(5u, parts.size());
    EXPECT_EQ(-1, parts[0].operand);
    EXPECT_EQ(0, parts[1].operand);
    EXPECT_EQ(1, parts[3].operand);
    EXPECT_EQ(")", parts[4].text);

    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded) << "the build compiles the Spanish catalog beside the program";
    EXPECT_EQ(wxString::FromUTF8("jump(destino)\njump(destino, condición)\n"
                                 "Salta al destino: Sequencer 3, ConstantAddr = destino; con una "
                                 "condición, solo si se cumple (CondEnable 0, CondCode = condición)"),
              LanguageTable::HoverText(*jump));
    EXPECT_EQ(wxString::FromUTF8("microoperación"), LanguageTable::KindName(jump->kind));
    for (const LanguageTable::Entry& entry : LanguageTable::Entries())
        EXPECT_NE(wxString(entry.description), LanguageTable::Description(entry)) << entry.word;
}
