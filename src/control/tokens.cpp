// The words of a command line.
#include "control/tokens.h"

static constexpr std::size_t MaxArgumentLength = 100;

std::string_view NextToken(std::string_view line, std::size_t start) {
    // A start past the end is normal: after the last word TokenReader's position lies beyond the
    // line, and the empty token returned here ends the loops of its callers.
    if (start < 1 || start > line.size()) return {};
    const std::string_view rest = line.substr(start - 1);
    return rest.substr(0, rest.find(' '));
}

std::string_view RestOfLine(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return {};
    return line.substr(space + 1, MaxArgumentLength);
}

std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A false result can still leave value changed: "12x" stores 12 before the trailing x is refused.
bool IntegerArgument(std::string_view line, int& value) { return ParseInteger(TrimSpaces(RestOfLine(line)), value); }
