// create_pdf_page() for programs that load the PDF writer only when they write a PDF: the module
// (platform/pdf/pdf_module.h) is looked for beside the executable, then where the build made
// it, loaded on first use and kept loaded (its pages' code lives there).
#include <SDL.h>
#include <dlfcn.h>

#include <cctype>
#include <mutex>
#include <string>
#include <vector>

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
  std::vector<std::string> places;
  if (char* base = SDL_GetBasePath()) {
    places.push_back(std::string(base) + kPdfModuleFile);
    SDL_free(base);
  }
#ifdef RESUMARO_PDF_MODULE_PATH
  places.push_back(RESUMARO_PDF_MODULE_PATH);
#endif
  for (const std::string& path : places) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // A module that is there but does not load says why; a missing one lets the next be tried.
      const char* why = dlerror();
      if (m.error.empty() || SDL_strstr(why ? why : "", "No such file") == nullptr)
        m.error = "cannot load the PDF writer " + path + ": " + (why ? why : "unknown error");
      continue;
    }
    m.create = reinterpret_cast<PdfModuleCreate>(dlsym(handle, kPdfModuleEntry));
    if (m.create) {
      m.error.clear();
      return m;
    }
    m.error = "the PDF writer " + path + " lacks its entry point";
    dlclose(handle);
  }
  if (m.error.empty()) m.error = std::string("no PDF writer ") + kPdfModuleFile + " found";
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
