#include "platform/vision/FaceLandmarkModel.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <future>
#include <limits>
#include <type_traits>

#include <sys/mman.h>

namespace {

struct Malformed { };

// dlib's stream encoding, read straight from the bytes instead of one value at a time from a stream (the
// model holds about 16 million numbers). Every value decodes exactly as dlib's reader decodes it.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes)
        : m_at(bytes.data())
        , m_end(bytes.data() + bytes.size())
    {
    }

    std::size_t left() const { return std::size_t(m_end - m_at); }
    std::span<const unsigned char> rest() const { return { m_at, m_end }; }

    // An integer: a control byte holding the count of bytes that follow (1 to sizeof(T); for signed
    // types 0x80 marks a negative value, and the bits 0x70 are ignored), then the magnitude in that many
    // bytes, least significant first.
    template <class T> T integer()
    {
        if (m_at == m_end)
            throw Malformed {};
        const unsigned control = *m_at;
        const unsigned size = std::is_signed_v<T> ? control & 0x0F : control & 0x8F;
        if (size == 0 || size > sizeof(T) || left() < 1 + size)
            throw Malformed {};
        const std::uint64_t magnitude = bytesAt(m_at + 1, size);
        m_at += 1 + size;
        // Like dlib, a magnitude that overflows T wraps around.
        if constexpr (std::is_signed_v<T>) {
            if (control & 0x80)
                return static_cast<T>(std::uint64_t(0) - magnitude);
        }
        return static_cast<T>(magnitude);
    }

    // A count of elements to come, each of which takes at least one byte: a count beyond the bytes left
    // is corrupt, and is refused before anything is allocated for it.
    std::size_t count()
    {
        const auto n = integer<unsigned long>();
        if (n > left())
            throw Malformed {};
        return std::size_t(n);
    }

    // A float: an integer mantissa and a 16-bit exponent, the value mantissa * 2^exponent computed in
    // float as dlib computes it; exponents 32000, 32001 and above mean infinity, minus infinity and NaN.
    float real()
    {
        // dlib's old text encoding starts with a character that has some of these bits set.
        if (m_at == m_end || (*m_at & 0x70) != 0)
            throw Malformed {};
        const auto mantissa = integer<std::int64_t>();
        const auto exponent = integer<std::int16_t>();
        if (exponent < 32000)
            return scaled(static_cast<float>(mantissa), exponent);
        if (exponent == 32000)
            return std::numeric_limits<float>::infinity();
        if (exponent == 32001)
            return -std::numeric_limits<float>::infinity();
        return std::numeric_limits<float>::quiet_NaN();
    }

    // Passes over a float, reading only what says how long it is.
    void skipReal()
    {
        if (m_at == m_end || (*m_at & 0x70) != 0)
            throw Malformed {};
        skip(sizeof(std::int64_t));
        skip(sizeof(std::int16_t));
    }

    // A column vector (dlib::matrix<float, 0, 1>) of `rows` values appended to `out`: its rows and
    // columns (written negated by current dlib), then the values.
    void column(std::vector<float> &out, std::optional<std::size_t> rows = std::nullopt)
    {
        const std::size_t count = columnRows(rows);
        const std::size_t start = out.size();
        out.resize(start + count);
        for (float *value = out.data() + start; value != out.data() + out.size(); ++value)
            *value = real();
    }

    void skipColumn(std::size_t rows)
    {
        for (std::size_t i = columnRows(rows); i > 0; --i)
            skipReal();
    }

private:
    std::size_t columnRows(std::optional<std::size_t> rows)
    {
        auto nr = integer<long>();
        auto nc = integer<long>();
        if (nr == std::numeric_limits<long>::min() || nc == std::numeric_limits<long>::min())
            throw Malformed {};
        if (nr < 0 || nc < 0) {
            nr = -nr;
            nc = -nc;
        }
        if (nc != 1 || nr < 0 || std::size_t(nr) > left() || (rows && std::size_t(nr) != *rows))
            throw Malformed {};
        return std::size_t(nr);
    }

    // Passes over a signed integer of `largest` bytes at most.
    void skip(unsigned largest)
    {
        if (m_at == m_end)
            throw Malformed {};
        const unsigned size = *m_at & 0x0F;
        if (size == 0 || size > largest || left() < 1 + size)
            throw Malformed {};
        m_at += 1 + size;
    }

    // The `size` bytes at `at`, least significant first.
    std::uint64_t bytesAt(const unsigned char *at, unsigned size) const
    {
        if (m_end - at >= 8) {
            const auto word = qFromLittleEndian<std::uint64_t>(at);
            return size == 8 ? word : word & ((std::uint64_t(1) << (8 * size)) - 1);
        }
        std::uint64_t value = 0;
        for (unsigned i = size; i-- > 0;)
            value = (value << 8) | at[i];
        return value;
    }

    // std::ldexp(value, exponent), which dlib computes: exact, so where the result is a normal float
    // it is the value with its exponent field moved, without the library call (a third of the reading
    // time); zero, subnormal and overflowing results are left to std::ldexp.
    static float scaled(float value, int exponent)
    {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        const int biased = int((bits >> 23) & 0xFF);
        const int result = biased + exponent;
        if (biased == 0 || biased == 0xFF || result < 1 || result > 0xFE)
            return std::ldexp(value, exponent);
        return std::bit_cast<float>((bits & ~(std::uint32_t(0xFF) << 23)) | (std::uint32_t(result) << 23));
    }

    const unsigned char *m_at;
    const unsigned char *m_end;
};

bool isPowerOfTwo(std::size_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

void readForest(Reader &in, FaceLandmarkModel::Stage &stage, std::size_t shapeSize)
{
    const std::size_t trees = in.count();
    stage.trees.reserve(trees);
    for (std::size_t t = 0; t < trees; ++t) {
        FaceLandmarkModel::Tree tree;
        tree.firstSplit = std::uint32_t(stage.splits.size());
        tree.firstLeaf = std::uint32_t(stage.leaves.size() / shapeSize);
        const std::size_t splits = in.count();
        for (std::size_t s = 0; s < splits; ++s) {
            const auto first = in.integer<unsigned long>();
            const auto second = in.integer<unsigned long>();
            const float threshold = in.real();
            // Indices are checked against the stage's pixels once those are read; anything that does
            // not fit 32 bits cannot be one.
            if (first > std::numeric_limits<std::uint32_t>::max()
                || second > std::numeric_limits<std::uint32_t>::max())
                throw Malformed {};
            stage.splits.push_back({ std::uint32_t(first), std::uint32_t(second), threshold });
        }
        // The walk needs a full tree: splits + 1 leaves, a power of two.
        const std::size_t leaves = in.count();
        if (leaves != splits + 1 || !isPowerOfTwo(leaves)
            || stage.leaves.size() / shapeSize + leaves > std::numeric_limits<std::uint32_t>::max())
            throw Malformed {};
        // The trees of a forest are alike: room for all of them at once, as far as the bytes left can
        // hold (a float takes at least four).
        if (t == 0)
            stage.leaves.reserve(std::min(trees * leaves * shapeSize, in.left() / 4));
        for (std::size_t l = 0; l < leaves; ++l)
            in.column(stage.leaves, shapeSize);
        tree.splitCount = std::uint32_t(splits);
        stage.trees.push_back(tree);
    }
}

// Passes over a forest as `readForest` reads it, to find where the next one begins.
void skipForest(Reader &in, std::size_t shapeSize)
{
    for (std::size_t trees = in.count(); trees > 0; --trees) {
        for (std::size_t splits = in.count(); splits > 0; --splits) {
            in.integer<unsigned long>();
            in.integer<unsigned long>();
            in.skipReal();
        }
        for (std::size_t leaves = in.count(); leaves > 0; --leaves)
            in.skipColumn(shapeSize);
    }
}

// The forests hold nearly all of the model, one after the other, and where one begins is only known once
// the one before has been passed over. Passing over a forest costs less than reading it, so each forest
// is read on a thread of its own from the moment its beginning is found, while this thread passes over it
// to the next one; each read must end where the next forest begins.
void readForests(Reader &in, std::vector<FaceLandmarkModel::Stage> &stages, std::size_t shapeSize)
{
    std::vector<std::future<const unsigned char *>> reads;
    std::vector<const unsigned char *> ends;
    try {
        for (FaceLandmarkModel::Stage &stage : stages) {
            reads.push_back(std::async(
                std::launch::async | std::launch::deferred, [&stage, shapeSize, bytes = in.rest()] {
                    Reader forest(bytes);
                    readForest(forest, stage, shapeSize);
                    return forest.rest().data();
                }));
            skipForest(in, shapeSize);
            ends.push_back(in.rest().data());
        }
    } catch (...) {
        for (auto &read : reads)
            read.wait();
        throw;
    }
    bool whole = true;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        try {
            whole = reads[i].get() == ends[i] && whole;
        } catch (const Malformed &) {
            whole = false;
        }
    }
    if (!whole)
        throw Malformed {};
}

FaceLandmarkModel readModel(Reader &in)
{
    if (in.integer<int>() != 1)
        throw Malformed {};
    FaceLandmarkModel model;
    in.column(model.initialShape);
    const std::size_t shapeSize = model.initialShape.size();
    if (shapeSize == 0 || shapeSize % 2 != 0)
        throw Malformed {};
    const std::size_t points = shapeSize / 2;

    model.stages.resize(in.count());
    readForests(in, model.stages, shapeSize);

    if (in.count() != model.stages.size())
        throw Malformed {};
    for (FaceLandmarkModel::Stage &stage : model.stages) {
        stage.anchors.resize(in.count());
        for (std::uint32_t &anchor : stage.anchors) {
            const auto point = in.integer<unsigned long>();
            if (point >= points)
                throw Malformed {};
            anchor = std::uint32_t(point);
        }
    }
    if (in.count() != model.stages.size())
        throw Malformed {};
    for (FaceLandmarkModel::Stage &stage : model.stages) {
        if (in.count() != stage.anchors.size())
            throw Malformed {};
        stage.deltas.resize(2 * stage.anchors.size());
        for (float &delta : stage.deltas)
            delta = in.real();
        for (const FaceLandmarkModel::Split &split : stage.splits) {
            if (split.first >= stage.anchors.size() || split.second >= stage.anchors.size())
                throw Malformed {};
        }
    }
    return model;
}

} // namespace

std::optional<FaceLandmarkModel> FaceLandmarkModel::parse(std::span<const unsigned char> bytes)
{
    Reader in(bytes);
    try {
        return readModel(in);
    } catch (const Malformed &) {
        return std::nullopt;
    }
}

std::optional<FaceLandmarkModel> FaceLandmarkModel::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Mapped with its pages filled at once, the file costs a tenth of the time of reading it into memory
    // (100 MB of fresh pages to fault in and copy). The program keeps photographs' files unmapped, since
    // one that shrinks under a mapping kills the process; a model is an installed file, replaced (not
    // rewritten) by an upgrade, and mapped only while it is read.
    const auto size = std::size_t(file.size());
    void *mapped = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.handle(), 0)
                            : MAP_FAILED;
    if (mapped == MAP_FAILED) {
        const QByteArray bytes = file.readAll();
        return parse(
            { reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(bytes.size()) });
    }
    auto model = parse({ static_cast<const unsigned char *>(mapped), size });
    munmap(mapped, size);
    return model;
}
