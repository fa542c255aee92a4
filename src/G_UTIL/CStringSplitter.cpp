/*
 * Cuts a text at commas into pieces that the getters read by index. Each Split replaces the
 * earlier result as a whole, and before the first one there are no pieces. The pieces are copies,
 * so the text passed in need not outlive the call.
 */
#include "G_UTIL/CStringSplitter.h"

#include "G_UTIL/CNumberText.h"

namespace G_UTIL {

void CStringSplitter::Split(std::optional<std::string_view> strIn) {
    if (!strIn) {
        mSplitStringArray.reset();
        return;
    }
    std::vector<std::string> pieces;
    std::string_view rest = *strIn;
    while (true) {
        const size_t comma = rest.find(',');
        // At the last piece comma is npos and substr takes all that remains: "a," gives "a", then
        // an empty rest, stored as "".
        pieces.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    mSplitStringArray = std::move(pieces);
}

int CStringSplitter::GetNumArgs() const {
    return mSplitStringArray ? int(mSplitStringArray->size()) : 0;
}

std::string CStringSplitter::GetArg(int i) const {
    if (i < 0 || i >= GetNumArgs()) {
        return {};
    }
    return (*mSplitStringArray)[size_t(i)];
}

int16_t CStringSplitter::GetShort(int i) const {
    return CNumberText::ParseInt<int16_t>(GetArg(i)).value_or(0);
}

int32_t CStringSplitter::GetInt(int i) const {
    return CNumberText::ParseInt<int32_t>(GetArg(i)).value_or(0);
}

int64_t CStringSplitter::GetLong(int i) const {
    return CNumberText::ParseInt<int64_t>(GetArg(i)).value_or(0);
}

float CStringSplitter::GetFloat(int i) const {
    return CNumberText::ParseFloat(GetArg(i)).value_or(0.0f);
}

} // namespace G_UTIL
