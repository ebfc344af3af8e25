// Build-time generator of the AAC decoder's constant tables.
//
// Reads the plain-text codebooks, band offsets and rate tables of
// codecs/aacdec/data/ and writes one C source with lookup structures ready
// for the decoder, plus the tables the standard defines by formula (windows,
// transform twiddles, |q|^(4/3), TNS coefficients). Any inconsistency in the
// input stops the build.
//
// Usage: aac_tablegen <table folder> <output .c file>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string g_dir;

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "aac_tablegen: %s\n", what.c_str());
    std::exit(1);
}

// Data lines of one table file, each split into its fields.
std::vector<std::vector<std::string>> readLines(const std::string &name)
{
    std::ifstream in(g_dir + "/" + name);
    if (!in)
        fail("cannot open " + g_dir + "/" + name);
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::vector<std::string> row;
        std::string f;
        while (fields >> f)
            row.push_back(f);
        lines.push_back(row);
    }
    return lines;
}

long toLong(const std::string &s, int base = 10)
{
    char *end = nullptr;
    const long v = std::strtol(s.c_str(), &end, base);
    if (s.empty() || *end)
        fail("bad number '" + s + "'");
    return v;
}

struct Code
{
    int length;
    uint32_t bits;
};

std::vector<Code> readCodebook(const std::string &name, size_t entries)
{
    const auto lines = readLines(name);
    if (lines.size() != entries)
        fail(name + ": wrong entry count");
    std::vector<Code> codes;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto &row = lines[i];
        if (row.size() != 3 || toLong(row[0]) != long(i))
            fail(name + ": bad line");
        Code c;
        c.length = int(toLong(row[1]));
        c.bits = uint32_t(toLong(row[2], 16));
        if (c.length < 1 || c.length > 19 || (c.bits >> c.length) != 0)
            fail(name + ": bad codeword");
        codes.push_back(c);
    }
    return codes;
}

const int kRootBits = 9;

// Two-level lookup table: the first kRootBits bits index the root; longer
// codes go through a sub-table sized for the longest code under that prefix.
// Entry: bits 0-4 code length (or sub-table index bits), bit 5 sub-table
// flag, bits 8-31 payload (or sub-table offset).
std::vector<uint32_t> buildLookup(const std::vector<Code> &codes, const std::vector<uint32_t> &payload,
                                  const std::string &name)
{
    const uint32_t rootSize = 1u << kRootBits;
    std::vector<uint32_t> table(rootSize, 0);
    std::vector<int> subBits(rootSize, 0);
    for (const Code &c : codes)
        if (c.length > kRootBits) {
            const uint32_t prefix = c.bits >> (c.length - kRootBits);
            subBits[prefix] = std::max(subBits[prefix], c.length - kRootBits);
        }
    std::vector<uint32_t> subOffset(rootSize, 0);
    for (uint32_t p = 0; p < rootSize; ++p)
        if (subBits[p]) {
            subOffset[p] = uint32_t(table.size());
            table[p] = (subOffset[p] << 8) | 0x20u | uint32_t(subBits[p]);
            table.resize(table.size() + (size_t(1) << subBits[p]), 0);
        }
    std::vector<bool> filled(table.size(), false);
    for (uint32_t p = 0; p < rootSize; ++p)
        if (subBits[p])
            filled[p] = true;
    for (size_t i = 0; i < codes.size(); ++i) {
        const Code &c = codes[i];
        const uint32_t leaf = (payload[i] << 8) | uint32_t(c.length);
        size_t first, count;
        if (c.length <= kRootBits) {
            first = size_t(c.bits) << (kRootBits - c.length);
            count = size_t(1) << (kRootBits - c.length);
        } else {
            const uint32_t prefix = c.bits >> (c.length - kRootBits);
            const int sb = subBits[prefix];
            const uint32_t rest = c.bits & ((1u << (c.length - kRootBits)) - 1);
            first = subOffset[prefix] + (size_t(rest) << (sb - (c.length - kRootBits)));
            count = size_t(1) << (sb - (c.length - kRootBits));
        }
        for (size_t j = first; j < first + count; ++j) {
            if (filled[j])
                fail(name + ": codeword is a prefix of another");
            filled[j] = true;
            table[j] = leaf;
        }
    }
    for (bool f : filled)
        if (!f)
            fail(name + ": codebook is not complete");
    return table;
}

std::string g_out;

void emit(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void emit(const char *fmt, ...)
{
    char buffer[4096];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    g_out += buffer;
}

template <typename T>
void emitArray(const char *type, const std::string &name, const std::vector<T> &values)
{
    emit("const %s %s[%zu] = {", type, name.c_str(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        emit("%s%lld,", (i % 12) ? " " : "\n    ", (long long)values[i]);
    emit("\n};\n\n");
}

int32_t q31(double v)
{
    const double s = std::llround(v * 2147483648.0);
    if (s > 2147483647.0)
        return 2147483647;
    if (s < -2147483648.0)
        return INT32_MIN;
    return int32_t(s);
}

double besselI0(double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 200; ++k) {
        term *= (x / 2.0) / k;
        sum += term * term;
        if (term * term < sum * 1e-20)
            break;
    }
    return sum;
}

// First half (N/2 values) of a window of length n.
std::vector<int32_t> sineWindow(int n)
{
    std::vector<int32_t> w;
    for (int i = 0; i < n / 2; ++i)
        w.push_back(q31(std::sin(M_PI / n * (i + 0.5))));
    return w;
}

std::vector<int32_t> kbdWindow(int n, double alpha)
{
    std::vector<double> wp(size_t(n / 2 + 1));
    double total = 0.0;
    for (int p = 0; p <= n / 2; ++p) {
        const double r = (p - n / 4.0) / (n / 4.0);
        wp[size_t(p)] = besselI0(M_PI * alpha * std::sqrt(std::max(0.0, 1.0 - r * r))) / besselI0(M_PI * alpha);
        total += wp[size_t(p)];
    }
    std::vector<int32_t> w;
    double running = 0.0;
    for (int i = 0; i < n / 2; ++i) {
        running += wp[size_t(i)];
        w.push_back(q31(std::sqrt(running / total)));
    }
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        fail("usage: aac_tablegen <table folder> <output .c file>");
    g_dir = argv[1];
    emit("/* Generated by aac_tablegen from the AAC table files; do not edit. */\n");
    emit("#include \"codecs/aacdec/aacdec_tables.h\"\n\n");

    // Sampling rates and the per-rate band tables.
    const auto rates = readLines("sampling-rates.txt");
    std::vector<int32_t> rateHz;
    for (const auto &row : rates)
        if (row.size() == 2 && toLong(row[0]) < 12) {
            if (toLong(row[0]) != long(rateHz.size()))
                fail("sampling-rates.txt: indices out of order");
            rateHz.push_back(int32_t(toLong(row[1])));
        }
    if (rateHz.size() != 12)
        fail("sampling-rates.txt: need indices 0..11");
    emitArray("int32_t", "aacSampleRates", rateHz);

    for (int shortWin = 0; shortWin < 2; ++shortWin) {
        const char *file = shortWin ? "swb-short.txt" : "swb-long.txt";
        const int length = shortWin ? 128 : 1024;
        const auto lines = readLines(file);
        if (lines.size() != 12)
            fail(std::string(file) + ": need 12 lines");
        std::vector<int32_t> counts;
        std::vector<int32_t> offsets;
        const size_t stride = shortWin ? 16 : 64;
        for (size_t i = 0; i < 12; ++i) {
            const auto &row = lines[i];
            if (row.size() < 3 || toLong(row[0]) != rateHz[i])
                fail(std::string(file) + ": rate order");
            const long n = toLong(row[1]);
            if (n < 1 || size_t(n) + 1 > stride || row.size() != size_t(n) + 3)
                fail(std::string(file) + ": band count");
            counts.push_back(int32_t(n));
            long prev = -1;
            for (long b = 0; b <= n; ++b) {
                const long off = toLong(row[size_t(b) + 2]);
                if (off <= prev || off % 4 || (b == 0 && off) || (b == n && off != length))
                    fail(std::string(file) + ": offsets");
                offsets.push_back(int32_t(off));
                prev = off;
            }
            for (size_t pad = size_t(n) + 1; pad < stride; ++pad)
                offsets.push_back(length);
        }
        emitArray("uint8_t", shortWin ? "aacNumSwbShort" : "aacNumSwbLong", counts);
        emitArray("uint16_t", shortWin ? "aacSwbShort" : "aacSwbLong", offsets);
    }

    {
        const auto lines = readLines("tns-max-bands.txt");
        if (lines.size() != 12)
            fail("tns-max-bands.txt: need 12 lines");
        std::vector<int32_t> longBands, shortBands;
        for (size_t i = 0; i < 12; ++i) {
            if (lines[i].size() != 3 || toLong(lines[i][0]) != rateHz[i])
                fail("tns-max-bands.txt: rate order");
            longBands.push_back(int32_t(toLong(lines[i][1])));
            shortBands.push_back(int32_t(toLong(lines[i][2])));
        }
        emitArray("uint8_t", "aacTnsMaxBandsLong", longBands);
        emitArray("uint8_t", "aacTnsMaxBandsShort", shortBands);
    }

    // Huffman lookup tables: the scale-factor book first, then books 1..11.
    // Spectrum payloads carry the unpacked values: quadruples as four 4-bit
    // two's-complement fields (w lowest), pairs as two 8-bit fields (y lowest).
    const auto params = readLines("codebooks.txt");
    if (params.size() != 11)
        fail("codebooks.txt: need 11 books");
    std::vector<uint32_t> all;
    std::vector<int32_t> starts;
    {
        const auto codes = readCodebook("scalefactor.txt", 121);
        std::vector<uint32_t> payload;
        for (uint32_t i = 0; i < 121; ++i)
            payload.push_back(i);
        const auto t = buildLookup(codes, payload, "scalefactor.txt");
        starts.push_back(int32_t(all.size()));
        all.insert(all.end(), t.begin(), t.end());
    }
    std::vector<int32_t> bookDim, bookSigned;
    for (int book = 1; book <= 11; ++book) {
        const auto &p = params[size_t(book - 1)];
        if (p.size() != 7 || toLong(p[0]) != book)
            fail("codebooks.txt: bad line");
        const long dim = toLong(p[1]), sgn = toLong(p[2]), lav = toLong(p[3]), mod = toLong(p[4]), off = toLong(p[5]),
                   entries = toLong(p[6]);
        if ((dim != 2 && dim != 4) || mod != (sgn ? 2 * lav + 1 : lav + 1) || off != (sgn ? lav : 0) ||
            entries != (dim == 4 ? mod * mod * mod * mod : mod * mod))
            fail("codebooks.txt: inconsistent parameters");
        char name[32];
        std::snprintf(name, sizeof name, "spectrum-%02d.txt", book);
        const auto codes = readCodebook(name, size_t(entries));
        std::vector<uint32_t> payload;
        for (long idx = 0; idx < entries; ++idx) {
            uint32_t packed = 0;
            if (dim == 4) {
                const long v[4] = {idx / (mod * mod * mod) - off, (idx / (mod * mod)) % mod - off, (idx / mod) % mod - off,
                                   idx % mod - off};
                for (int k = 0; k < 4; ++k)
                    packed |= (uint32_t(v[k]) & 15u) << (4 * k);
            } else {
                const long v[2] = {idx / mod - off, idx % mod - off};
                for (int k = 0; k < 2; ++k)
                    packed |= (uint32_t(v[k]) & 255u) << (8 * k);
            }
            payload.push_back(packed);
        }
        const auto t = buildLookup(codes, payload, name);
        starts.push_back(int32_t(all.size()));
        all.insert(all.end(), t.begin(), t.end());
        bookDim.push_back(int32_t(dim));
        bookSigned.push_back(int32_t(sgn));
    }
    emitArray("uint32_t", "aacHuffTables", all);
    emitArray("uint32_t", "aacHuffStart", starts);
    emitArray("uint8_t", "aacBookDimension", bookDim);
    emitArray("uint8_t", "aacBookSigned", bookSigned);

    // |q|^(4/3) with 13 fraction bits, q = 0..8191.
    {
        std::vector<uint32_t> pow43;
        for (int q = 0; q < 8192; ++q)
            pow43.push_back(uint32_t(std::llround(std::pow(double(q), 4.0 / 3.0) * 8192.0)));
        emitArray("uint32_t", "aacPow43", pow43);
        std::vector<int32_t> frac;
        for (int b = 0; b < 4; ++b)
            frac.push_back(int32_t(std::llround(std::pow(2.0, b / 4.0) * 1073741824.0)));
        emitArray("int32_t", "aacPow2Quarter", frac);
    }

    // Windows: first halves, Q31.
    emitArray("int32_t", "aacSineLong", sineWindow(2048));
    emitArray("int32_t", "aacSineShort", sineWindow(256));
    emitArray("int32_t", "aacKbdLong", kbdWindow(2048, 4.0));
    emitArray("int32_t", "aacKbdShort", kbdWindow(256, 6.0));

    // DCT-IV twiddles exp(-i*pi*(n + 1/8)/M), n < M/2, as cos, sin pairs.
    for (int m : {1024, 128}) {
        std::vector<int32_t> tw;
        for (int n = 0; n < m / 2; ++n) {
            const double a = M_PI * (n + 0.125) / m;
            tw.push_back(q31(std::cos(a)));
            tw.push_back(q31(std::sin(a)));
        }
        emitArray("int32_t", m == 1024 ? "aacTwiddleLong" : "aacTwiddleShort", tw);
    }
    // FFT twiddles exp(-2*pi*i*j/512), j < 384, as cos, sin pairs; the
    // 64-point transform uses every eighth.
    {
        std::vector<int32_t> tw;
        for (int j = 0; j < 384; ++j) {
            const double a = 2.0 * M_PI * j / 512.0;
            tw.push_back(q31(std::cos(a)));
            tw.push_back(q31(std::sin(a)));
        }
        emitArray("int32_t", "aacFftTwiddle", tw);
    }
    for (int bits : {9, 6}) {
        std::vector<int32_t> rev;
        for (int i = 0; i < (1 << bits); ++i) {
            int r = 0;
            for (int b = 0; b < bits; ++b)
                if (i & (1 << b))
                    r |= 1 << (bits - 1 - b);
            rev.push_back(r);
        }
        emitArray("uint16_t", bits == 9 ? "aacBitReverse512" : "aacBitReverse64", rev);
    }

    // TNS reflection coefficients, Q31, for 3- and 4-bit resolution; index
    // is the coefficient's two's-complement value + 8.
    {
        std::vector<int32_t> k;
        for (int res = 3; res <= 4; ++res) {
            const double iq = (std::pow(2.0, res - 1) - 0.5) / (M_PI / 2.0);
            const double iqm = (std::pow(2.0, res - 1) + 0.5) / (M_PI / 2.0);
            for (int c = -8; c < 8; ++c)
                k.push_back(q31(std::sin(c / (c >= 0 ? iq : iqm))));
        }
        emitArray("int32_t", "aacTnsCoef", k);
    }

    FILE *out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(g_out.data(), 1, g_out.size(), out) != g_out.size() || std::fclose(out) != 0)
        fail(std::string("cannot write ") + argv[2]);
    return 0;
}
