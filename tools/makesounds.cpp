// Writes the suite's sound cues into a folder: short 16-bit mono PCM wave files made
// of soft sine notes, so the same program always makes the same bytes.
//
//   makesounds FOLDER

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr int kRate = 22050;

struct Note
{
    double hz; // 0 for a rest
    double ms;
};

void putLE(std::ofstream &out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::vector<int16_t> render(const std::vector<Note> &notes, double volume)
{
    std::vector<int16_t> samples;
    for (const Note &n : notes) {
        const int count = static_cast<int>(n.ms * kRate / 1000.0);
        const int fade = std::min(count / 4, kRate / 200); // 5 ms edges: no clicks
        for (int i = 0; i < count; ++i) {
            double env = 1.0;
            if (i < fade)
                env = double(i) / fade;
            else if (i > count - fade)
                env = double(count - i) / fade;
            // A gentle decay makes each note sound like a chime.
            env *= std::exp(-2.5 * i / double(count));
            const double t = double(i) / kRate;
            const double v =
                n.hz > 0 ? std::sin(2 * M_PI * n.hz * t) + 0.3 * std::sin(4 * M_PI * n.hz * t)
                         : 0.0;
            samples.push_back(static_cast<int16_t>(std::lround(v / 1.3 * env * volume * 32767)));
        }
    }
    return samples;
}

bool writeWave(const std::filesystem::path &path, const std::vector<int16_t> &samples)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    putLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLE(out, 16, 4);
    putLE(out, 1, 2); // PCM
    putLE(out, 1, 2); // mono
    putLE(out, kRate, 4);
    putLE(out, kRate * 2, 4);
    putLE(out, 2, 2);
    putLE(out, 16, 2);
    out.write("data", 4);
    putLE(out, dataBytes, 4);
    for (int16_t s : samples)
        putLE(out, static_cast<uint16_t>(s), 2);
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makesounds FOLDER\n");
        return 64;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);

    // Notes in Hz: C5 523.25, E5 659.25, G5 783.99, C6 1046.5, A4 440, F4 349.23.
    const struct
    {
        const char *name;
        std::vector<Note> notes;
    } cues[] = {
        {"resup", {{523.25, 70}, {783.99, 110}}},                          // window restored
        {"minwin", {{783.99, 70}, {523.25, 110}}},                         // window minimised
        {"closesec", {{783.99, 90}, {659.25, 90}, {523.25, 160}}},         // closing
        {"saved", {{659.25, 80}, {1046.5, 140}}},                          // document saved
        {"opened", {{523.25, 80}, {659.25, 80}, {783.99, 120}}},           // document opened
        {"deleted", {{440.0, 90}, {349.23, 150}}},                         // list emptied
        {"Printer", {{523.25, 60}, {0, 30}, {523.25, 60}, {1046.5, 160}}}, // printing done
        {"click", {{1046.5, 35}}},                                         // a click
        {"critsys", {{349.23, 140}, {0, 40}, {349.23, 200}}},              // something went wrong
        {"rsbakup", {{659.25, 70}, {523.25, 70}, {659.25, 120}}},          // restored from backup
        {"undo", {{783.99, 60}, {659.25, 120}}},                           // undone
    };
    for (const auto &cue : cues) {
        if (!writeWave(folder / (std::string(cue.name) + ".wav"), render(cue.notes, 0.45))) {
            std::fprintf(stderr, "makesounds: cannot write %s\n", cue.name);
            return 1;
        }
    }
    return 0;
}
