/*
 * Turns card codes into text and back, with CBJCardInfo's print text as the one table for both
 * directions. Parse cuts its input at blanks and looks up each piece through CodeOf, while Join
 * writes names with the separator Parse splits on.
 */
#include "BLACK_JACK/CCardNames.h"

#include "BLACK_JACK/CBJCardInfo.h"

namespace BLACK_JACK {

int32_t CCardNames::CodeOf(std::string_view name) {
    for (int32_t c = 0; c < CBJCardInfo::CARD_MAX; ++c)
        if (CBJCardInfo::GetPrintText(c) == name)
            return c;
    return -1;
}

bool CCardNames::Parse(std::string_view text, std::vector<int32_t>& out, std::string& error) {
    std::vector<int32_t> cards;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n' && text[j] != '\r')
            ++j;
        const std::string_view name = text.substr(i, j - i);
        const int32_t code = CodeOf(name);
        if (code < 0) {
            // Quotes at most eight characters of the unknown name, which keeps the message short
            // whatever was typed.
            error =
                "no card named '" + std::string(name.substr(0, 8)) + "' (names are S2..SA, D.., C.., H..)";
            return false;
        }
        cards.push_back(code);
        i = j;
    }
    // Adds behind what out already holds, so earlier cards stay in front; blank text succeeds and
    // adds nothing.
    out.insert(out.end(), cards.begin(), cards.end());
    return true;
}

std::string CCardNames::Join(const std::vector<int32_t>& cards) {
    std::string s;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (i > 0)
            s += ' ';
        s += CBJCardInfo::GetPrintText(cards[i]);
    }
    return s;
}

} // namespace BLACK_JACK
