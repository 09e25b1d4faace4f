/*
 * Packs samples into a WAV byte string and takes them back out, with a fixed 44-byte header in
 * front of the data. Both directions use little-endian helpers that work byte by byte, so the byte
 * order of the machine does not matter. The reader looks for each field at the offset where the
 * writer put it, so a change to the header has to be made on both sides.
 */
#include "tools/art/wav_file.h"

#include <cstring>
#include <fstream>

namespace orv {
namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
std::uint32_t get32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint16_t get16(const std::string& in, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(in[at]) | static_cast<unsigned char>(in[at + 1]) << 8);
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sampleRate,
              std::string& why) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36, so 100 samples
    // give 236.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!f) why = "the file cannot be written";
    return static_cast<bool>(f);
}

std::vector<std::int16_t> readWav(const std::filesystem::path& file, int& sampleRate, std::string& why) {
    std::ifstream f(file, std::ios::binary);
    const std::string in{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as empty and is refused here. The size test comes first
    // so that the fixed offsets stay inside the string.
    if (in.size() < 44 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 8, "WAVEfmt ") != 0 ||
        in.compare(36, 4, "data") != 0) {
        why = "not a WAV file of the kind orvanta-bake writes";
        return {};
    }
    if (get16(in, 20) != 1 || get16(in, 22) != 1 || get16(in, 34) != 16) {
        why = "not mono 16-bit PCM";
        return {};
    }
    sampleRate = static_cast<int>(get32(in, 24));
    // A file cut short yields the samples it still holds, and the halving below drops an odd last
    // byte.
    const std::size_t bytes = std::min<std::size_t>(get32(in, 40), in.size() - 44);
    std::vector<std::int16_t> out(bytes / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(get16(in, 44 + 2 * i));
    return out;
}

}  // namespace orv
