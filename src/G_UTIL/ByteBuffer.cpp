#include "G_UTIL/ByteBuffer.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace G_UTIL {

ByteBuffer::ByteBuffer(std::vector<uint8_t> bytes)
    : mMax(int32_t(std::min<size_t>(bytes.size(), std::numeric_limits<int32_t>::max()))),
      mArray(std::move(bytes)) {}

uint8_t ByteBuffer::GetByte() {
    if (int64_t(mPos) + 1 > mMax) {
        return 0;
    }
    return mArray[size_t(mPos++)];
}

std::span<uint8_t> ByteBuffer::GetBytes(std::span<uint8_t> buffer, int length) {
    if (length < 0 || int64_t(mPos) + length > mMax || size_t(length) > buffer.size()) {
        return buffer;
    }
    std::copy_n(mArray.begin() + mPos, length, buffer.begin());
    mPos += length;
    return buffer;
}

} // namespace G_UTIL
