// The bulk build of a compound index: one pass over the records gathers every tag's keys (the
// keys of a batch of records computed on all cores), then each tag's keys are sorted once and
// its tree written bottom up, tags in parallel. The file is written beside the target and
// renamed over it, so a failed build leaves the old index as it was.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "xbase/cdx_page.h"
#include "xbase/index_api.h"

namespace xbase {

struct CdxBuildOptions {
  unsigned threads = 0;  // 0: the machine's cores
};

// Writes a complete index (header, tag directory, tags in the given order) to cdxPath.
// Throws Invalid for a bad tag (name or expression) before anything is written.
void buildIndexFile(const std::string& cdxPath, const TableSchema& schema, CodePage cp,
                    const std::vector<TagDef>& tags, const RecordScan& scan, CdxBuildOptions opt = {});

// Checks a tag name: 1 to 10 letters, digits or underscores, not starting with a digit.
// Returns it upper case; throws Invalid otherwise.
std::string normalTagName(std::string_view name);

// A sorted run of entries laid out as a tree: pages numbered from 0, pointers relative to the
// first page until relocate() adds the file offset where they go.
struct CdxTreeImage {
  std::vector<std::array<uint8_t, kCdxPage>> pages;
  uint32_t root = 0;  // relative
};
void relocate(CdxTreeImage& img, uint32_t base, int keyLength);

}  // namespace xbase
