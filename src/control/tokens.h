// The words of a command line: tokens, the rest of a line, integers.
#pragma once

#include <charconv>
#include <string_view>

// The text from position start (1 = first character) up to the next space or the end of the line.
std::string_view NextToken(std::string_view line, std::size_t start);

// Everything after the first space, cut to 100 characters.
std::string_view RestOfLine(std::string_view line);

// The tokens of a line after its first word, each up to the next space; an empty token at the end.
struct TokenReader {
    std::string_view line;
    std::size_t next;
    explicit TokenReader(std::string_view text)
        : line(text), next(text.find(' ') == std::string_view::npos ? text.size() + 1 : text.find(' ') + 2) {}
    std::string_view Next() {
        const std::string_view token = NextToken(line, next);
        next += token.size() + 1;
        return token;
    }
};

// A plain decimal integer filling the whole text.
template <typename Integer>
bool ParseInteger(std::string_view text, Integer& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

std::string_view TrimSpaces(std::string_view text);

// The integer that is the whole argument of a command ("sd 12"), spaces around it aside.
bool IntegerArgument(std::string_view line, int& value);
