#include "symbols.h"

#include <climits>
#include <cstring>
#include <map>

namespace {
std::map<std::string, std::string> equMap;
std::map<std::string, int> labelMap;

std::string Key(const char* name)
{
    std::string key(name);
    ToLower(key);
    return key;
}

bool HasPrefix(const std::string& text, const char* prefix)
{
    return text.size() == 4 && text.compare(0, 3, prefix) == 0;
}
}  // namespace

void CopyName(char* target, const char* text)
{
    const std::size_t length = strnlen(text, kNameBuffer - 1);
    std::memcpy(target, text, length);
    target[length] = '\0';
}

void ToLower(std::string& text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

int RegisterNumber(const char* digits)
{
    long long value = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits) {
        value = value * 10 + (*digits - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

int InsertIdentifier(const char* name, const char* value)
{
    return equMap.emplace(Key(name), Key(value)).second ? 1 : 0;
}

int TranslateIdentifier(const char* name, char* text, int* kind, int* number)
{
    const auto found = equMap.find(Key(name));
    if (found == equMap.end())
        return 0;
    const std::string& value = found->second;
    CopyName(text, value.c_str());
    if (value == "rq") {
        *kind = 0;
        *number = 0;
    } else if (HasPrefix(value, "ira")) {
        *kind = 1;
        *number = value[3] - '0';
    } else if (HasPrefix(value, "irb")) {
        *kind = 2;
        *number = value[3] - '0';
    } else {
        *kind = 3;
        *number = RegisterNumber(value.c_str() + 1);
    }
    return 1;
}

void ClearIdentifiers()
{
    equMap.clear();
}

int InsertLabel(const char* name, int address)
{
    return labelMap.emplace(Key(name), address).second ? 1 : 0;
}

int TranslateLabel(const char* name)
{
    const auto found = labelMap.find(Key(name));
    return found == labelMap.end() ? -1 : found->second;
}

void ClearLabels()
{
    labelMap.clear();
}
