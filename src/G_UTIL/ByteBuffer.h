#pragma once
// A byte buffer read from the front; only the readers that CByteUtil::ReadString needs.
#include <cstdint>
#include <span>
#include <vector>

namespace G_UTIL {

class ByteBuffer {
public:
    static constexpr int SIZE_INT = 4;
    static constexpr int SIZE_LONG = 8;
    static constexpr int SIZE_BYTE = 1;
    static constexpr int SIZE_SHORT = 2;
    static constexpr int SIZE_FLOAT = 4;
    static constexpr int SIZE_DOUBLE = 8;

    ByteBuffer() = default;
    explicit ByteBuffer(std::vector<uint8_t> bytes);

    // The byte at the read position, or 0 without moving when none is left.
    uint8_t GetByte();
    // Copies length bytes into buffer and moves on, or copies nothing when fewer remain (or buffer is
    // shorter than length). Returns buffer.
    std::span<uint8_t> GetBytes(std::span<uint8_t> buffer, int length);

    int GetPos() const { return mPos; }

private:
    int32_t mPos = 0;
    int32_t mMax = 0;
    std::vector<uint8_t> mArray;
};

} // namespace G_UTIL
