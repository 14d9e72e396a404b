// create_pdf_page() for programs that load the PDF writer only when they write a PDF: the module
// (platform/pdf/pdf_module.h) is looked for where the program's layout puts it (beside the
// build's programs, or in the install tree's module folder), loaded on first use and kept
// loaded (its pages' code lives there).
#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/desktop/program_layout.h"
#include "platform/pdf/pdf_module.h"
#include "platform/pdf/pdf_page.h"

namespace resumaro {

namespace {

struct Module {
  PdfModuleCreate create = nullptr;
  std::string error;
};

Module load_module() {
  Module m;
  // Beside the programs in the build folder, in lib/resumaro/ (or the like) when installed.
  const std::string path = program_layout().module_dir + "/" + kPdfModuleFile;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    m.error = "cannot load the PDF writer " + path + ": " + (why ? why : "unknown error");
    return m;
  }
  m.create = reinterpret_cast<PdfModuleCreate>(dlsym(handle, kPdfModuleEntry));
  if (!m.create) {
    m.error = "the PDF writer " + path + " lacks its entry point";
    dlclose(handle);
  }
  return m;
}

}  // namespace

std::unique_ptr<PdfPage> create_pdf_page(PageSource& graphics, const std::string& title,
                                         std::string& error) {
  static std::once_flag once;
  static Module module;
  std::call_once(once, [] { module = load_module(); });
  if (!module.create) {
    error = module.error;
    return nullptr;
  }
  return std::unique_ptr<PdfPage>(module.create(graphics, title, error));
}

}  // namespace resumaro
