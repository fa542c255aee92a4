/*
 * Splits a text into tokens held as UTF-16 and converts them on demand. Loaders decode their input
 * to UTF-8, convert that to UTF-16 in mArray and set mPos to the start. GetOne alone advances
 * mPos, and the getters, end-mark checks and skips all go through it, so their order of calls must
 * follow the order of the text. Numbers that cannot be parsed come back as 0 instead of raising an
 * error. The overloads without a buffer share mtemp.
 */
#include "G_UTIL/CStringParser.h"

#include <iostream>
#include <limits>

#include "G_UTIL/CByteUtil.h"
#include "G_UTIL/CCodePage.h"
#include "G_UTIL/CFileBytes.h"
#include "G_UTIL/CNumberText.h"
#include "G_UTIL/CTextResource.h"

namespace G_UTIL {

namespace {

// Only these four characters part tokens. A vertical tab or a full-width space belongs to the
// token it touches.
bool IsSeparator(char16_t c) {
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

bool MatchesAny(const std::string& token, std::initializer_list<std::optional<std::string_view>> marks) {
    for (const std::optional<std::string_view>& mark : marks) {
        if (mark && token == *mark) {
            return true;
        }
    }
    return false;
}

} // namespace

// The stored end mark is not reset. Emptying mtemp allows a new buffer size afterwards.
void CStringParser::Clear() {
    mSize = 0;
    mPos = 0;
    mtemp = {};
    mArray = {};
}

// Differs from LoadResourceUTF8 only in how the bytes are decoded. An empty resource fails in
// ParseFromMemory, and any failure keeps the text loaded before.
bool CStringParser::LoadResource(const std::string& strName, bool /*bFromResource*/) {
    std::optional<std::vector<uint8_t>> bytes = CTextResource::Load(strName);
    return bytes && ParseFromMemory(CByteUtil::ByteToString(*bytes));
}

bool CStringParser::LoadResourceUTF8(const std::string& strName, bool /*bFromResource*/) {
    std::optional<std::vector<uint8_t>> bytes = CTextResource::Load(strName);
    return bytes && ParseFromMemory(CByteUtil::Utf8ByteToString(*bytes));
}

bool CStringParser::ParseFromMemory(std::string_view strIn) {
    if (strIn.empty()) {
        return false;
    }
    std::u16string text = CCodePage::Utf8ToUtf16(strIn);
    // Checked before mArray is replaced, so a text too long for the int32_t positions leaves the
    // current one in place.
    if (text.size() >= size_t(std::numeric_limits<int32_t>::max())) {
        return false;
    }
    mArray = std::move(text);
    mSize = int32_t(mArray.size());
    mPos = 0;
    return true;
}

bool CStringParser::LoadFile(const std::string& strName, bool bUTF8) {
    // The old text goes first, so after a failed read the parser is empty. A file that decodes to
    // nothing still returns true, while ParseFromMemory refuses empty text.
    mArray = {};
    mSize = 0;
    mPos = 0;
    std::vector<uint8_t> bytes;
    std::string failure;
    switch (CFileBytes::Read(strName, bytes, failure)) {
    case CFileBytes::Result::NOT_FOUND:
        std::cout << strName << " file not found. : " << std::endl;
        return false;
    case CFileBytes::Result::OPEN_FAILED:
        std::cout << strName << " could not open file. : " << failure << std::endl;
        return false;
    case CFileBytes::Result::READ_FAILED:
        std::cout << strName << " could not reading file. : " << failure << std::endl;
        return false;
    case CFileBytes::Result::OK:
        break;
    }
    const std::string text = bUTF8 ? CByteUtil::FromUTF8Bytes(bytes) : CByteUtil::ByteToString(bytes);
    mArray = CCodePage::Utf8ToUtf16(text);
    // A text beyond the int32_t range is cut to what mSize can count, where ParseFromMemory would
    // refuse it.
    mSize = int32_t(std::min<size_t>(mArray.size(), std::numeric_limits<int32_t>::max()));
    return true;
}

// Returns the number of UTF-16 units kept. With a buffer of 4, the token "12345" leaves "123" and
// a closing zero, returns 3, and the next call starts behind the 5.
int CStringParser::GetOne(std::span<char16_t> buf) {
    while (mPos < mSize && IsSeparator(mArray[size_t(mPos)])) {
        ++mPos;
    }
    if (mPos >= mSize) {
        return 0;
    }
    // Characters past the buffer's room are read but not kept.
    const size_t room = buf.empty() ? 0 : buf.size() - 1;
    size_t n = 0;
    auto put = [&](char16_t c) {
        if (n < room) {
            buf[n++] = c;
        }
    };
    while (true) {
        const char16_t c = mArray[size_t(mPos)];
        // Comment marks have no meaning here: "12//x" is one token.
        if (IsSeparator(c)) {
            break;
        }
        // Quoted text joins whatever stood directly before it, and separators inside it are kept.
        // The closing quote ends the token even when more characters follow.
        if (c == u'"') {
            ++mPos;
            while (mPos < mSize && mArray[size_t(mPos)] != u'"') {
                put(mArray[size_t(mPos++)]);
            }
            ++mPos; // past the closing quote, or one past the end when the quote was never closed
            break;
        }
        put(c);
        if (++mPos >= mSize) {
            break;
        }
    }
    // When nothing was kept, buf is not written at all, which also covers an empty buffer.
    if (n > 0) {
        buf[n] = 0;
    }
    return int(n);
}

// Gives an empty text when there is no token. ParseInt and ParseFloat reject that, so the number
// getters need no check of their own.
std::string CStringParser::TokenText(std::span<char16_t> buf) {
    const int n = GetOne(buf);
    return CCodePage::Utf16ToUtf8(std::u16string_view(buf.data(), size_t(n)));
}

// A missing, malformed or out-of-range token gives 0, the same as a written "0"; GetByte on "300"
// also gives 0. The token is used up in each case.
int32_t CStringParser::GetInt(std::span<char16_t> buf) {
    return CNumberText::ParseInt<int32_t>(TokenText(buf)).value_or(0);
}
uint32_t CStringParser::GetUInt(std::span<char16_t> buf) {
    return CNumberText::ParseInt<uint32_t>(TokenText(buf)).value_or(0);
}
uint8_t CStringParser::GetByte(std::span<char16_t> buf) {
    return CNumberText::ParseInt<uint8_t>(TokenText(buf)).value_or(0);
}
int16_t CStringParser::GetShort(std::span<char16_t> buf) {
    return CNumberText::ParseInt<int16_t>(TokenText(buf)).value_or(0);
}
uint16_t CStringParser::GetUShort(std::span<char16_t> buf) {
    return CNumberText::ParseInt<uint16_t>(TokenText(buf)).value_or(0);
}
float CStringParser::GetFloat(std::span<char16_t> buf) {
    return CNumberText::ParseFloat(TokenText(buf)).value_or(0.0f);
}

// Calls GetOne directly instead of TokenText so that no token can be told apart as nullopt. An
// empty pair of quotes gives nullopt as well.
std::optional<std::string> CStringParser::GetString(std::span<char16_t> buf) {
    const int n = GetOne(buf);
    if (n == 0) {
        return std::nullopt;
    }
    return CCodePage::Utf16ToUtf8(std::u16string_view(buf.data(), size_t(n)));
}

// Does nothing once a buffer exists, so a size of the caller's own only takes effect before the
// first getter without a buffer argument, or after Clear.
void CStringParser::InitTempBuff(int size) {
    if (mtemp.empty()) {
        mtemp.assign(size_t(size > 0 ? size : DEFAULT_TEMP_SIZE), 0);
    }
}

std::span<char16_t> CStringParser::Temp() {
    InitTempBuff(-1);
    return mtemp;
}

int32_t CStringParser::GetInt() {
    return GetInt(Temp());
}
uint32_t CStringParser::GetUInt() {
    return GetUInt(Temp());
}
uint8_t CStringParser::GetByte() {
    return GetByte(Temp());
}
int16_t CStringParser::GetShort() {
    return GetShort(Temp());
}
uint16_t CStringParser::GetUShort() {
    return GetUShort(Temp());
}
float CStringParser::GetFloat() {
    return GetFloat(Temp());
}
std::optional<std::string> CStringParser::GetString() {
    return GetString(Temp());
}

bool CStringParser::Compare(std::span<const uint8_t> bt1, std::string_view str) {
    return CByteUtil::CompareText(bt1, str);
}

bool CStringParser::CheckEndMark(std::optional<std::string_view> strEndMark1,
                                 std::optional<std::string_view> strEndMark2,
                                 std::optional<std::string_view> strEndMark3) {
    // The token is used up even when it matches no mark.
    std::optional<std::string> token = GetString();
    return token && MatchesAny(*token, {strEndMark1, strEndMark2, strEndMark3});
}

bool CStringParser::SkipFirstLine(std::optional<std::string_view> strEndMark) {
    // The two nullopt marks are passed over by MatchesAny, so only strEndMark can match.
    return SkipFirstLine(strEndMark, std::nullopt, std::nullopt);
}

bool CStringParser::SkipFirstLine(std::optional<std::string_view> strEndMark1,
                                  std::optional<std::string_view> strEndMark2,
                                  std::optional<std::string_view> strEndMark3) {
    // An empty quoted passage reads as no token but moves on, so loop on the position, not the token.
    while (mPos < mSize) {
        // On a match the next getter reads the token behind the mark; with no match the whole text
        // has been used up.
        std::optional<std::string> token = GetString();
        if (token && MatchesAny(*token, {strEndMark1, strEndMark2, strEndMark3})) {
            return true;
        }
    }
    return false;
}

bool CStringParser::CheckDefaultEndMark() {
    // Stored before it is compared, so mEndMark also holds a token that was not an end mark, or
    // nullopt when none was read.
    mEndMark = GetString();
    return mEndMark && (*mEndMark == "end" || *mEndMark == "End" || *mEndMark == "END");
}

// Accepts these three spellings only, and leaves mEndMark unchanged.
bool CStringParser::SkipDefaultHeader() {
    return SkipFirstLine("end", "End", "END");
}

} // namespace G_UTIL
