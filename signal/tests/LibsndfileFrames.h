// libsndfile's frames of a WAV file: the oracle of the compressed formats,
// read from the file's start, or from a frame it was asked to seek to; the
// chunk names that libsndfile's WAV chunk scan looks for; why it refuses a file.
#pragma once

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace signal_test {

// Count frames (all when Count is -1) from frame First of the file at Path,
// as 16-bit samples, channels interleaved; empty when libsndfile refuses the
// file. libsndfile seeks to First with sf_seek; in a codec where it refuses
// to seek (GSM 6.10 and G.721, whose state runs through the whole data), it
// reads from the start and the frames before First are dropped, which is
// what a seek means there.
inline std::vector<std::int16_t> LibsndfileFrames(const std::string& Path, std::int64_t First = 0,
                                                  std::int64_t Count = -1) {
  SF_INFO info{};
  SNDFILE* file = sf_open(Path.c_str(), SFM_READ, &info);
  if (file == nullptr) return {};
  if (Count < 0) Count = info.frames;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(std::max<std::int64_t>(Count, 0) * info.channels));
  if (First > 0 && sf_seek(file, First, SEEK_SET) != First) {
    sf_close(file);
    file = sf_open(Path.c_str(), SFM_READ, &info);
    std::vector<std::int16_t> dropped(static_cast<std::size_t>(First * info.channels));
    if (file == nullptr || sf_readf_short(file, dropped.data(), First) != First) {
      if (file != nullptr) sf_close(file);
      return {};
    }
  }
  const sf_count_t read = Count > 0 ? sf_readf_short(file, samples.data(), Count) : 0;
  samples.resize(static_cast<std::size_t>(read * info.channels));
  sf_close(file);
  return samples;
}

// The chunk names that libsndfile 1.2's WAV chunk scan acts on (src/wav.c:
// the RIFF header, the chunks it reads, those it skips by name), then the
// rest of the RIFF family it knows, a name it does not know and bytes that
// spell no name: data that starts with one of them tests that the scan
// never takes data bytes for a chunk.
inline const std::vector<std::string>& LibsndfileChunkNames() {
  static const std::vector<std::string> names = {
      "data", "RIFF", "RIFX", "WAVE", "fmt ", "fact", "PEAK", "cue ", "LIST", "INFO", "smpl", "inst",
      "bext", "acid", "cart", "PAD ", "JUNK", "iXML", "strc", "afsp", "clm ", "elmo", "levl", "plst",
      "minf", "elm1", "regn", "ovwf", "AFAn", "umid", "SyLp", "Cr8r", "_PMX", "DISP", "MEXT", "FLLR",
      "slnt", "wavl", "adtl", "labl", "ltxt", "note", "exif", "abcd", std::string(4, '\0')};
  return names;
}

// libsndfile's reason for refusing the file at Path, less its "Error : "
// label, as the reader quotes it; "" when libsndfile opens the file.
inline std::string LibsndfileRefusal(const std::string& Path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(Path.c_str(), SFM_READ, &info);
  if (file != nullptr) {
    sf_close(file);
    return "";
  }
  std::string reason = sf_strerror(nullptr);
  if (reason.rfind("Error : ", 0) == 0) reason.erase(0, 8);
  return reason;
}

// The same samples as doubles, as the reader gives them in integer units.
inline std::vector<double> LibsndfileValues(const std::string& Path, std::int64_t First = 0, std::int64_t Count = -1) {
  const std::vector<std::int16_t> s = LibsndfileFrames(Path, First, Count);
  return std::vector<double>(s.begin(), s.end());
}

}  // namespace signal_test
