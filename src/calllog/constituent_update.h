// `updatemail`: on every Save of the log entry form, the caller of the current log record is
// brought up to date in the constituent file `zname`, or added to it. It writes into `zname` as
// the form holds it open (its pending changes commit with the log record) and reports nothing.
#pragma once

namespace xbase {
class Cursor;
class DataSession;
}

namespace calllog {

enum class ConstituentKey { None, WorkPhone, HomePhone, Name, Company };

struct ConstituentUpdate {
  ConstituentKey key = ConstituentKey::None;  // None: nothing written
  bool added = false;                         // a new constituent was appended
};

// The search order: the work phone, else the home phone (each only with a name given), else the
// last and first name, else the company, those two only with a zip. The first constituent of the
// key in its order gets every field of the call, blanks included; none found adds one. `zname`
// keeps its order afterwards and stands on the constituent written.
ConstituentUpdate updatemail(const xbase::Cursor& zlog, xbase::Cursor& zname);

// The log form's call: its `zlog` and `zname` work areas; the log is selected again afterwards.
ConstituentUpdate updatemail(xbase::DataSession& session);

}  // namespace calllog
