// One Save, one outcome for the constituent update: before the log form's Save commits the call
// and its constituent row, it leaves a note in the data folder naming the call and the caller
// written. A Save stopped between the two commits leaves its note behind, and the next Save, on
// any workstation, finishes the constituent row from the call the note names. While its writer
// runs a note is locked, so nobody else finishes a Save still under way.
#pragma once
#include <memory>
#include <string>

namespace xbase {
class Cursor;
class FileHandle;
}

namespace calllog {

class ConstituentNote {
 public:
  // The note of the current call of `zlog`, on disk before this returns. Throws xbase::XbaseError
  // when it cannot be written.
  static std::unique_ptr<ConstituentNote> write(const std::string& dataFolder, const xbase::Cursor& zlog);
  // Leaves the note for the next writer (a Save that failed, or was reverted, may have committed
  // the call without its constituent row).
  ~ConstituentNote();
  // Both commits are down: the note goes.
  void done();

 private:
  ConstituentNote(std::string path, std::unique_ptr<xbase::FileHandle> file);
  std::string path_;
  std::unique_ptr<xbase::FileHandle> file_;
};

// Finishes every note whose writer is gone: where the call it names still holds the caller noted,
// the constituent row is brought up to date from the call (`updatemail`) and committed; then the
// note goes. A note whose Save never stored its call goes without a write. Returns how many
// constituent rows were written. Throws xbase::XbaseError when the log or the constituent file
// cannot be written; the notes then stay.
size_t finishConstituentNotes(const std::string& dataFolder);

}  // namespace calllog
