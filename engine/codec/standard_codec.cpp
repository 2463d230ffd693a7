/*
 * Encodes and decodes typed values as bytes. Each value is a type byte, then a size and payload,
 * with doubles and typed lists padded so their payload sits at a multiple of the element width
 * from the message start. Encoders first sum encodedSizeBound over their values so Writer reserves
 * its buffer once, then write each value through a visitor. Decoders drive a Reader over a span;
 * it checks every read against the remaining bytes and throws MalformedMessage, which the public
 * entry points catch and turn into an error string. The byte-room and leave-bytes paths let one
 * large byte list be written and read in place inside a message.
 */
#include "standard_codec.h"

#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace vlm::engine {

namespace {

// These are the wire tags; 5 is not listed, so a type byte of 5 fails in Reader::read as unknown.
enum class Type : std::uint8_t {
    Null = 0,
    True = 1,
    False = 2,
    Int32 = 3,
    Int64 = 4,
    Float64 = 6,
    String = 7,
    Uint8List = 8,
    Int32List = 9,
    Int64List = 10,
    Float64List = 11,
    List = 12,
    Map = 13,
    Float32List = 14,
};

// At least the bytes a value takes: its type, size and alignment bytes, and its payload.
std::size_t encodedSizeBound(const EncodableValue& value)
{
    // One type byte, up to five size bytes (a marker and a 32-bit count) and up to seven padding
    // bytes before an 8-aligned payload.
    constexpr std::size_t kHeader = 1 + 5 + 7;
    return std::visit(
        [](const auto& v) -> std::size_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return kHeader + v.size();
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                std::size_t bound = kHeader;
                for (const auto& item : v)
                    bound += encodedSizeBound(item);
                return bound;
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                std::size_t bound = kHeader;
                for (const auto& [key, item] : v)
                    bound += encodedSizeBound(key) + encodedSizeBound(item);
                return bound;
            } else if constexpr (requires { v.data(); }) {
                return kHeader + v.size() * sizeof(typename T::value_type);
            } else {
                // Null, bools and scalars; 8 covers the widest of these, a double or a 64-bit
                // integer.
                return kHeader + 8;
            }
        },
        value.variant());
}

class Writer {
public:
    // Sized once: a message can hold a whole picture, and growing it by doubling copied it
    // again and touched fresh pages on the way.
    Writer(Bytes leading, std::size_t bound) : _bytes(std::move(leading)) { _bytes.reserve(_bytes.size() + bound); }

    // Each put overload writes the type byte first, then any size and payload.
    void write(const EncodableValue& value) { std::visit([this](const auto& v) { put(v); }, value.variant()); }

    void mapHeader(std::size_t count)
    {
        type(Type::Map);
        size(count);
    }

    // A byte list of n zero bytes; returns where they start.
    std::size_t room(std::size_t n)
    {
        // Byte lists have element width 1, so no padding is needed. resize supplies the zero
        // bytes, and the returned offset counts from the start of the buffer, leading bytes
        // included.
        type(Type::Uint8List);
        size(n);
        const std::size_t offset = _bytes.size();
        _bytes.resize(offset + n);
        return offset;
    }

    // Leaves the writer empty, so it is called once at the end.
    Bytes take() { return std::move(_bytes); }

private:
    void type(Type t) { _bytes.push_back(static_cast<std::uint8_t>(t)); }

    template <typename T>
    void raw(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        _bytes.insert(_bytes.end(), p, p + sizeof(T));
    }

    void align(std::size_t alignment)
    {
        while (_bytes.size() % alignment != 0)
            _bytes.push_back(0);
    }

    void size(std::size_t n)
    {
        // Sizes under 254 take one byte. A marker of 254 is followed by a 16-bit count and 255 by
        // a 32-bit one, each copied by raw in host byte order. For example, 300 becomes 254
        // followed by the two bytes of 300.
        if (n < 254) {
            _bytes.push_back(static_cast<std::uint8_t>(n));
        } else if (n <= 0xffff) {
            _bytes.push_back(254);
            raw(static_cast<std::uint16_t>(n));
        } else {
            _bytes.push_back(255);
            raw(static_cast<std::uint32_t>(n));
        }
    }

    template <typename T>
    void list(Type t, const std::vector<T>& items)
    {
        type(t);
        size(items.size());
        // Padding comes after the size so the elements start at a multiple of their width. If an
        // int32 list's size byte ends at offset 6, two zero bytes follow and the data starts at 8.
        align(sizeof(T));
        const auto* p = reinterpret_cast<const std::uint8_t*>(items.data());
        _bytes.insert(_bytes.end(), p, p + items.size() * sizeof(T));
    }

    void put(std::monostate) { type(Type::Null); }
    void put(bool v) { type(v ? Type::True : Type::False); }
    void put(std::int32_t v)
    {
        // Integers are never padded; only doubles and typed lists are.
        type(Type::Int32);
        raw(v);
    }
    void put(std::int64_t v)
    {
        type(Type::Int64);
        raw(v);
    }
    void put(double v)
    {
        type(Type::Float64);
        align(8);
        raw(v);
    }
    void put(const std::string& v)
    {
        type(Type::String);
        size(v.size());
        // The string's bytes are copied with no terminator; the size carries the length.
        _bytes.insert(_bytes.end(), v.begin(), v.end());
    }
    void put(const std::vector<std::uint8_t>& v) { list(Type::Uint8List, v); }
    void put(const std::vector<std::int32_t>& v) { list(Type::Int32List, v); }
    void put(const std::vector<std::int64_t>& v) { list(Type::Int64List, v); }
    void put(const std::vector<float>& v) { list(Type::Float32List, v); }
    void put(const std::vector<double>& v) { list(Type::Float64List, v); }
    void put(const EncodableList& v)
    {
        type(Type::List);
        size(v.size());
        for (const auto& item : v)
            write(item);
    }
    void put(const EncodableMap& v)
    {
        type(Type::Map);
        size(v.size());
        // Entries go out in the map's own iteration order, each key before its value.
        for (const auto& [key, item] : v) {
            write(key);
            write(item);
        }
    }

    Bytes _bytes;
};

struct MalformedMessage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Reader {
public:
    // start is an index into bytes, so align() measures padding from the span's first byte and not
    // from start.
    Reader(std::span<const std::uint8_t> bytes, std::size_t start) : _bytes(bytes), _position(start) {}

    // Byte lists under `key` in a top-level map are then left in place and told in `place`.
    void leaveBytes(const std::string& key, std::optional<ByteListPlace>& place)
    {
        _leftKey = &key;
        _place = &place;
    }

    EncodableValue read(int depth)
    {
        // depth counts the containers entered, so deeply nested input cannot recurse without
        // bound.
        if (depth > kMaxNesting)
            throw MalformedMessage("nesting too deep");
        const auto t = byte();
        switch (static_cast<Type>(t)) {
        case Type::Null:
            return {};
        case Type::True:
            return true;
        case Type::False:
            return false;
        case Type::Int32:
            return raw<std::int32_t>();
        case Type::Int64:
            return raw<std::int64_t>();
        case Type::Float64:
            align(8);
            return raw<double>();
        case Type::String: {
            const auto n = size();
            need(n);
            // need(n) has already checked that these n bytes lie inside the input.
            std::string text(reinterpret_cast<const char*>(_bytes.data() + _position), n);
            _position += n;
            return text;
        }
        case Type::Uint8List:
            return list<std::uint8_t>();
        case Type::Int32List:
            return list<std::int32_t>();
        case Type::Int64List:
            return list<std::int64_t>();
        case Type::Float32List:
            return list<float>();
        case Type::Float64List:
            return list<double>();
        case Type::List: {
            const auto n = size();
            // Every element takes at least one byte: a count past the end is malformed.
            need(n);
            EncodableList items;
            items.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                items.push_back(read(depth + 1));
            return items;
        }
        case Type::Map: {
            const auto n = size();
            // Each entry is a key and a value of at least one byte each.
            need(n * 2);
            EncodableMap map;
            for (std::size_t i = 0; i < n; ++i) {
                auto key = read(depth + 1);
                // Only the value after a matching key is left in place; the key is still read and
                // stored, so the map holds that key with a null value.
                auto value = isLeftInPlace(depth, key) ? leaveInPlace() : read(depth + 1);
                map.set(std::move(key), std::move(value));
            }
            return map;
        }
        }
        // The switch has no default, so any byte outside the listed tags falls through to here.
        throw MalformedMessage("unknown type byte " + std::to_string(t));
    }

    bool atEnd() const { return _position == _bytes.size(); }

private:
    bool isLeftInPlace(int depth, const EncodableValue& key) const
    {
        const auto* text = key.get<std::string>();
        // depth is that of the map being read, so 0 limits this to a top-level map. The value must
        // also begin with a Uint8List type byte; otherwise it is read normally.
        return _leftKey != nullptr && depth == 0 && text != nullptr && *text == *_leftKey
               && _position < _bytes.size() && _bytes[_position] == static_cast<std::uint8_t>(Type::Uint8List);
    }

    EncodableValue leaveInPlace()
    {
        // Consumes the type byte that isLeftInPlace looked at. Byte lists need no padding, so the
        // payload starts right after the size.
        byte();
        const auto n = size();
        need(n);
        *_place = ByteListPlace{_position, n};
        _position += n;
        return {};
    }

    void need(std::size_t n) const
    {
        // Comparing against the remaining count cannot overflow for large n. It relies on
        // _position never passing _bytes.size(), which holds because every advance calls need
        // first.
        if (n > _bytes.size() - _position)
            throw MalformedMessage("message truncated");
    }

    std::uint8_t byte()
    {
        need(1);
        return _bytes[_position++];
    }

    template <typename T>
    T raw()
    {
        need(sizeof(T));
        T value;
        // memcpy reads T from any offset without needing the input to be aligned for T.
        std::memcpy(&value, _bytes.data() + _position, sizeof(T));
        _position += sizeof(T);
        return value;
    }

    void align(std::size_t alignment)
    {
        // This is the distance to the next multiple. At position 13 with alignment 8 it is (8 - 5)
        // % 8 = 3, moving to 16; at 16 it is 0.
        const auto padding = (alignment - _position % alignment) % alignment;
        need(padding);
        _position += padding;
    }

    std::size_t size()
    {
        const auto first = byte();
        if (first < 254)
            return first;
        if (first == 254)
            return raw<std::uint16_t>();
        return raw<std::uint32_t>();
    }

    template <typename T>
    std::vector<T> list()
    {
        const auto n = size();
        align(sizeof(T));
        // Dividing the remaining bytes avoids forming n * sizeof(T) before it is known to fit.
        // With 10 bytes left and n = 3 doubles, 10 / 8 = 1, so the read fails.
        if (n > (_bytes.size() - _position) / sizeof(T))
            throw MalformedMessage("list length past the end");
        std::vector<T> items(n);
        // With n at zero the copy is skipped, since items.data() may then be null.
        if (n > 0)
            std::memcpy(items.data(), _bytes.data() + _position, n * sizeof(T));
        _position += n * sizeof(T);
        return items;
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
    // Both stay null unless leaveBytes is called; _place points at the caller's optional, which
    // must outlive the reading.
    const std::string* _leftKey = nullptr;
    std::optional<ByteListPlace>* _place = nullptr;
};

}  // namespace

Bytes encodeMessage(const EncodableValue& value)
{
    // A single value is a sequence of one, so both encodings match.
    return encodeSequence({&value, 1});
}

namespace {

template <typename Values>
Bytes encodeAll(const Values& values, Bytes leading)
{
    // The bounds are summed before writing so the Writer can reserve once; the Writer adds the
    // size of the leading bytes itself.
    std::size_t bound = 0;
    for (const EncodableValue& value : values)
        bound += encodedSizeBound(value);
    Writer writer(std::move(leading), bound);
    for (const EncodableValue& value : values)
        writer.write(value);
    return writer.take();
}

}  // namespace

Bytes encodeSequence(std::span<const EncodableValue> values, Bytes leading)
{
    return encodeAll(values, std::move(leading));
}

Bytes encodeSequence(std::initializer_list<std::reference_wrapper<const EncodableValue>> values, Bytes leading)
{
    return encodeAll(values, std::move(leading));
}

EncodedWithRoom encodeSequenceWithByteRoom(std::initializer_list<std::reference_wrapper<const EncodableValue>> leading,
                                           const EncodableMap& entries, const EncodableValue& key, std::size_t size)
{
    // The map's and the list's own type, size and alignment bytes.
    constexpr std::size_t kHeaders = 2 * (1 + 5 + 7);
    // kHeaders covers the map's header and the byte list's header; the room's own bytes add size.
    std::size_t bound = kHeaders + encodedSizeBound(key) + size;
    for (const auto& [entryKey, item] : entries)
        bound += encodedSizeBound(entryKey) + encodedSizeBound(item);
    for (const EncodableValue& value : leading)
        bound += encodedSizeBound(value);
    Writer writer({}, bound);
    for (const EncodableValue& value : leading)
        writer.write(value);
    // The count is one more than entries, for the room's key and byte list written last.
    writer.mapHeader(entries.size() + 1);
    for (const auto& [entryKey, item] : entries) {
        writer.write(entryKey);
        writer.write(item);
    }
    writer.write(key);
    // With no leading bytes, offset is an index into the returned bytes.
    const std::size_t offset = writer.room(size);
    return {writer.take(), offset};
}

DecodeResult decodeMessage(std::span<const std::uint8_t> bytes)
{
    try {
        Reader reader(bytes, 0);
        auto value = reader.read(0);
        // Only decodeMessage requires a single value to fill the input exactly; sequence decoding
        // reads on until the end.
        if (!reader.atEnd())
            return {std::nullopt, "trailing bytes after the value"};
        return {std::move(value), {}};
    } catch (const MalformedMessage& error) {
        return {std::nullopt, error.what()};
    }
}

namespace {

DecodeSequenceResult readSequence(Reader& reader)
{
    try {
        std::vector<EncodableValue> values;
        // Empty input, or start equal to the input's size, yields an empty list of values and not
        // an error.
        while (!reader.atEnd())
            values.push_back(reader.read(0));
        return {std::move(values), {}};
    } catch (const MalformedMessage& error) {
        return {std::nullopt, error.what()};
    }
}

}  // namespace

DecodeSequenceResult decodeSequence(std::span<const std::uint8_t> bytes, std::size_t start)
{
    // Without this check the Reader would start past the end, and the subtraction in need() would
    // wrap.
    if (start > bytes.size())
        return {std::nullopt, "message truncated"};
    Reader reader(bytes, start);
    return readSequence(reader);
}

DecodeSequenceResult decodeSequenceLeavingBytes(std::span<const std::uint8_t> bytes, const std::string& key,
                                                std::optional<ByteListPlace>& place)
{
    // Cleared first so a place from an earlier call never survives. It is cleared again on failure
    // so that a place recorded before the error is not reported.
    place.reset();
    Reader reader(bytes, 0);
    reader.leaveBytes(key, place);
    DecodeSequenceResult result = readSequence(reader);
    if (!result.values)
        place.reset();
    return result;
}

}  // namespace vlm::engine
