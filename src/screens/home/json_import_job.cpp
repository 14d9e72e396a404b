#include "screens/home/json_import_job.h"

#include <utility>

#include "platform/file_system.h"
#include "screens/photo/crop_state.h"

namespace resumaro {

JsonImportRead read_json_import(const std::string& path) {
  JsonImportRead out;
  out.path = path;
  DiskFileSystem fs;
  FileRead input = fs.read_file(path, kJsonResumeMaxBytes);
  switch (input.status) {
    case FileRead::Status::Ok:
      out.prepared = prepare_json_import(
          input.data, [](CvRecord& cv, double w, double h) { initial_fit(cv, w, h); });
      break;
    case FileRead::Status::Missing:
      out.prepared.error = "The file is not there any more.";
      break;
    case FileRead::Status::TooLarge:
      out.prepared.error = "The file is larger than " +
                           std::to_string(kJsonResumeMaxBytes >> 20) + " MB; a CV takes far less.";
      break;
    case FileRead::Status::Failed:
      out.prepared.error = "The file cannot be read.";
      break;
  }
  return out;
}

bool JsonImportJob::start(const std::string& path) {
  if (busy_) return false;
  wait();
  busy_ = true;
  done_ = false;
  just_started_ = true;
  worker_ = std::thread([this, path] {
    result_ = read_json_import(path);
    done_ = true;
  });
  return true;
}

std::optional<JsonImportRead> JsonImportJob::take() {
  if (std::exchange(just_started_, false)) return std::nullopt;
  if (!busy_ || !done_) return std::nullopt;
  wait();
  done_ = false;
  busy_ = false;
  return std::move(result_);
}

}  // namespace resumaro
