// The synthetic scene's files: the truth as CSV, and the files and their truths written.
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_names.h"
#include "base/platform.h"
#include "base/safe_file.h"
#include "data/synthetic_scene.h"

namespace orrimap {
namespace {

// As C's %.9g, in every locale; empty for NaN (a quantity that does not apply).
void AppendNumber(std::string& line, double value) {
  // NaN is tested first because to_chars would otherwise write it as "nan" instead of leaving the
  // field empty.
  if (std::isnan(value)) return;
  char text[32];
  // to_chars adds no terminating zero, so the end of the text is result.ptr. The longest result,
  // such as "-1.23456789e-308", takes 16 of the 32 characters.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
  line.append(text, result.ptr);
}

// An absent point is stored as 0, not NaN, so the record's flag has to decide whether the field
// stays empty.
void AppendPoint(std::string& line, bool applies, int point) {
  if (applies) line += std::to_string(point);
}

void WriteText(const std::string& path, const std::string& text, WhenExists whenExists) {
  SafeFileWriter out(path, {}, whenExists);
  WriteAll(out.fd(), text.data(), text.size(), path);
  out.Commit();
}

// The scene is drawn completely before a writer is opened, so options out of range throw before
// `path` is touched. The values and the truth come from the same draw and therefore agree.
void WriteScene(const std::string& path, const SceneOptions& options, int file, WhenExists whenExists) {
  const SceneFile scene = SyntheticSceneFile(options, file);
  const std::vector<std::uint8_t> bytes = SceneFileBytes(options, file, scene);
  {
    // The block ends this writer's life before the one for the truth is opened.
    SafeFileWriter out(path, {}, whenExists);
    WriteAll(out.fd(), bytes.data(), bytes.size(), path);
    out.Commit();
  }
  WriteText(SceneTruthPath(path), SceneTruthCsv(scene.truth), whenExists);
}

}  // namespace

std::string SceneTruthCsv(const std::vector<SceneRecordTruth>& truth) {
  // The order of these 18 names must match the order of the appends in the loop; nothing else ties
  // a value to its column.
  std::string text =
      "record,set,height,echo,echo_centre,echo_width,echo_snr_db,clutter,interference,interference_point,"
      "target,target_point,noise_only,folded,noise_level,clutter_db,interference_db,target_db\n";
  for (const SceneRecordTruth& t : truth) {
    std::string line = std::to_string(t.record) + ',' + std::to_string(t.set) + ',' +
                       std::to_string(t.height) + ',' + (t.echo ? '1' : '0') + ',';
    AppendNumber(line, t.echoCentre);
    line += ',';
    AppendNumber(line, t.echoWidth);
    line += ',';
    AppendNumber(line, t.echoSnrDb);
    // The std::string makes this a concatenation; a bare "," plus a char would be pointer
    // arithmetic. A record without an echo has by now given "0,,,,": the flag, then three empty
    // fields.
    line += std::string(",") + (t.clutter ? '1' : '0') + ',' + (t.interference ? '1' : '0') + ',';
    AppendPoint(line, t.interference, t.interferencePoint);
    line += std::string(",") + (t.target ? '1' : '0') + ',';
    AppendPoint(line, t.target, t.targetPoint);
    line += std::string(",") + (t.noiseOnly ? '1' : '0') + ',' + (t.folded ? '1' : '0') + ',';
    AppendNumber(line, t.noiseLevel);
    line += ',';
    AppendNumber(line, t.clutterDb);
    line += ',';
    AppendNumber(line, t.interferenceDb);
    line += ',';
    AppendNumber(line, t.targetDb);
    text += line + '\n';
  }
  return text;
}

std::string SceneTruthPath(const std::string& path) { return WithExtension(path, ".truth.csv"); }

void WriteSceneFile(const std::string& path, const SceneOptions& options, int file, WhenExists whenExists) {
  // Both targets are checked before either is written, so that a refused truth leaves no file.
  CheckOutputTarget(path, {}, whenExists);
  CheckOutputTarget(SceneTruthPath(path), {}, whenExists);
  WriteScene(path, options, file, whenExists);
}

void WriteSceneDay(const std::string& folder, const SceneOptions& options, WhenExists whenExists) {
  std::vector<std::string> paths;
  // Paths are stored by file number, which the writing loop uses to find them again.
  for (int file = 0; file < options.files; ++file) paths.push_back(InFolder(folder, SceneFileName(file)));
  for (const std::string& path : paths) {
    CheckOutputTarget(path, {}, whenExists);
    CheckOutputTarget(SceneTruthPath(path), {}, whenExists);
  }
  std::error_code error;
  std::filesystem::create_directories(platform::PathOf(folder), error);
  if (error) throw std::system_error(error, CannotWrite(folder));
  for (int file = 0; file < options.files; ++file) {
    const std::string& path = paths[std::size_t(file)];
    // WriteSceneFile would repeat the target checks already made for the whole day.
    WriteScene(path, options, file, whenExists);
    // The file's time as its modification time, for --time mtime.
    const auto time = std::chrono::sys_seconds{std::chrono::seconds{SceneFileTime(file)}};
    // This follows the write, which would otherwise set a newer time. file_clock may count from
    // another epoch than the system clock, hence from_sys. The truth file keeps the time it was
    // written.
    std::filesystem::last_write_time(platform::PathOf(path), std::chrono::file_clock::from_sys(time), error);
    if (error) throw std::system_error(error, "Cannot set the modification time of \"" + path + "\"");
  }
}

}  // namespace orrimap
