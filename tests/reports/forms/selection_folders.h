// What the report selections' tests share: a data folder and a program folder, the context that
// opens a form over them, the files a run leaves in the data folder, and the names a PDF prints.
#pragma once
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "formbase/core/form_context.h"
#include "formbase/core/variables.h"
#include "support/temp_folder.h"
#include "xbase/value.h"

namespace rftest {

using Names = std::vector<std::string>;

inline formbase::Variables& vars() { return formbase::Variables::global(); }
inline xbase::Value D(int y, int m, int d) { return xbase::Value::ofDate(xbase::Date::fromYmd(y, m, d)); }

struct SelectionFolders {
  testsupport::TempFolder data;
  testsupport::TempFolder program;
  explicit SelectionFolders(const std::string& tag) : data(tag), program(tag + "-prog") {}

  formbase::FormContext context() const {
    formbase::FormContext c;
    c.dataFolder = data.str();
    c.programFolder = program.str();
    return c;
  }
  // Every file of the data folder, sorted.
  Names files() const {
    Names out;
    for (const auto& e : std::filesystem::directory_iterator(data.fs())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Those whose name begins with "_": the runs' work tables and their files.
  Names workFiles() const {
    Names out;
    for (const std::string& f : files())
      if (f.starts_with("_")) out.push_back(f);
    return out;
  }
};

// The matches of `names` in `text`, in order (the first group of each).
inline Names wordsIn(const std::string& text, const std::regex& names) {
  Names out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), names); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

}  // namespace rftest
