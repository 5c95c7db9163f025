/*
 * Gives the index tests reference answers to hold a walk against, without opening a cursor.
 * readRawTable decodes a DBF from its bytes, and expectedOrder sorts those records into the order
 * a tag must have, with keys from the library's KeyBuilder. Two more answers come from outside:
 * readOrderFile parses listed walks, and dumpedWalk runs index_dump on the index file.
 */
#include "cdx_fixture_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "xbase/key_encoding.h"

namespace cdxtest {

using namespace xbase;

RawTable readRawTable(const std::string& dbfPath) {
  const std::string bytes = testsupport::readAll(dbfPath);
  // at() throws on a file that is too short, where [] would read past the end.
  auto u8 = [&](size_t o) { return uint8_t(bytes.at(o)); };
  auto le16 = [&](size_t o) { return uint32_t(u8(o) | u8(o + 1) << 8); };
  auto le32 = [&](size_t o) { return le16(o) | le16(o + 2) << 16; };
  RawTable t;
  uint32_t count = le32(4), headerLen = le16(8), recLen = le16(10);
  TableVariant variant = u8(0) == 0x30 || u8(0) == 0x31 || u8(0) == 0x32 ? TableVariant::Current : TableVariant::Legacy;
  std::vector<FieldDef> fields;
  // Field descriptors take 32 bytes each after the 32-byte file header and end at 0x0D, or at the
  // header's length if that byte is absent.
  for (size_t o = 32; o + 32 <= headerLen && u8(o) != 0x0D; o += 32) {
    FieldDef f;
    f.name = std::string(bytes.data() + o, strnlen(bytes.data() + o, 11));
    f.type = FieldType(bytes[o + 11]);
    f.length = u8(o + 16);
    f.decimals = u8(o + 17);
    f.flags = u8(o + 18);
    fields.push_back(f);
  }
  t.schema = TableSchema(fields, variant);
  EXPECT_EQ(t.schema.recordLength(), recLen) << dbfPath;
  t.cp = codePageFromMark(u8(29));
  // Record i, counted from 0, starts at headerLen + i * recLen: with 296 and 50, the third starts
  // at 396.
  for (uint32_t i = 0; i < count; ++i) t.records.push_back(bytes.substr(headerLen + size_t(i) * recLen, recLen));
  return t;
}

RecordScan RawTable::scan() const {
  // The scan holds a pointer to this table, which must outlive it.
  return [this](const RecordVisitor& v) {
    for (uint32_t r = 1; r <= records.size(); ++r) v(r, at(r));
  };
}

RecordRangeScan RawTable::rangeScan() const {
  return [this](uint32_t first, uint32_t last, const RecordVisitor& v) {
    // Both ends are included, and a range past the table's end just visits fewer records.
    for (uint32_t r = first; r <= last && r <= records.size(); ++r) v(r, at(r));
  };
}

std::vector<OrderTag> readOrderFile(const std::string& path) {
  std::ifstream in(path);
  std::vector<OrderTag> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("tag ", 0) == 0) {
      OrderTag t;
      std::string rest = line.substr(4);
      t.name = rest.substr(0, rest.find(' '));
      rest = rest.substr(rest.find(" key ") + 5);
      // The suffix comes off before the FOR split, or it would end up in the condition: "tag a key
      // B for C descending" gives key B, condition C, descending.
      const std::string desc = " descending";
      if (rest.size() > desc.size() && rest.compare(rest.size() - desc.size(), desc.size(), desc) == 0) {
        t.descending = true;
        rest.resize(rest.size() - desc.size());
      }
      size_t f = rest.find(" for ");
      if (f != std::string::npos) {
        t.forExpr = rest.substr(f + 5);
        rest.resize(f);
      }
      t.key = rest;
      out.push_back(t);
    } else if (line.rfind("end ", 0) == 0 || line.rfind("table ", 0) == 0 || line.empty()) {
      continue;
    } else if (!out.empty()) {
      // Number lines belong to the latest tag line, so one walk may span several lines.
      std::istringstream ss(line);
      uint32_t r;
      while (ss >> r) out.back().recnos.push_back(r);
    }
  }
  return out;
}

std::vector<uint32_t> indexDumpOrder(const std::string& cdxPath, const std::string& tag, bool* available) {
  std::vector<uint32_t> out;
  *available = std::filesystem::exists("/usr/bin/index_dump");
  if (!*available) return out;
  std::string cmd = "/usr/bin/index_dump -type char '" + cdxPath + "' '" + tag + "' 2>&1";
  std::string text;
  testsupport::run(cmd, &text);
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    // A key may hold spaces itself, so the record number is what follows the last one: "NEW ROAD
    // 12" gives 12.
    size_t sp = l.find_last_of(' ');
    if (sp == std::string::npos) continue;
    out.push_back(uint32_t(std::stoul(l.substr(sp + 1))));
  }
  return out;
}

std::optional<std::vector<uint32_t>> dumpedWalk(const std::string& cdxPath, const TagDef& tag, const TableSchema& schema) {
  // The tool is run with -type char, so only character tags are compared.
  if (KeyBuilder(tag.keyExpr, tag.forExpr, schema).kind() != KeyKind::Character) return std::nullopt;
  bool available = false;
  std::vector<uint32_t> dumped = indexDumpOrder(cdxPath, tag.name, &available);
  if (!available) return std::nullopt;
  if (tag.descending) std::reverse(dumped.begin(), dumped.end());
  return dumped;
}

std::vector<uint32_t> expectedOrder(const RawTable& t, const TagDef& d) {
  KeyBuilder kb(d.keyExpr, d.forExpr, t.schema);
  std::vector<std::pair<std::string, uint32_t>> keys;
  for (uint32_t r = 1; r <= t.records.size(); ++r) {
    BufferRecord rec = t.at(r);
    if (kb.includes(rec)) keys.emplace_back(kb.key(rec), r);
  }
  // Pairs compare by key, then by record number.
  std::sort(keys.begin(), keys.end());
  std::vector<uint32_t> out;
  for (auto& k : keys) out.push_back(k.second);
  // Reversing the whole list also turns equal keys around: A1, A2, B3 becomes 3, 2, 1.
  if (d.descending) std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace cdxtest
