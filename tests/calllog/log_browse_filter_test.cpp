// The log browses' filters and kept order, and the saved filters of `dfilter`: what passes at the
// defaults, what a saved filter brings back after a restart, and what is ignored.
#include <gtest/gtest.h>

#include "data/filter_conditions.h"
#include "data/filter_expression.h"
#include "calllog/kept_sort_order.h"
#include "calllog/log_browse_columns.h"
#include "calllog/log_filter_browse.h"
#include "calllog/log_browse_ranges.h"
#include "calllog/lz.h"
#include "data/saved_filter.h"
#include "data/saved_filter.h"
#include "support/calllog_fixture.h"
#include "xbase/data_session.h"

using namespace calllogtest;
using data::Bound;
using data::FilterCondition;
using xbase::Date;
using xbase::Value;

namespace {

// Log numbers the cursor shows under a filter, in its order.
std::vector<std::string> shown(xbase::Cursor& c) {
  // The walk moves the cursor itself and leaves it past the last record, so a caller that needs a
  // position must set it again. Trailing blanks of the fixed-width field are cut so that the
  // result compares with plain literals.
  std::vector<std::string> out;
  for (c.first(); !c.eof(); c.skip(1)) out.push_back(xbase::rtrim(c.text("logno").bytes));
  return out;
}

// The four records are picked for their edges: 1 has a route above any "Z" bound, 2 a negative
// vendor number, 3 is blank throughout, and 4 repeats the route of 2 in lower case and adds a date
// and an operator code. Changing one value shifts the expected lists of several tests.
struct BrowseFolder : LogFolder {
  // dfilter is made in this folder, apart from the data folder that holds zlog, so the
  // saved-filter calls get this path and not the log's.
  testsupport::TempFolder program{"cw_prog"};
  BrowseFolder() {
    make("zlog", {{{{"logno", S("1")}, {"route", S("~TILDE")}, {"vendorno", N(4)}}},
                  {{{"logno", S("2")}, {"route", S("M-12")}, {"vendorno", N(-1)}}},
                  {{{"logno", S("3")}}},  // every field blank, every date empty
                  {{{"logno", S("4")}, {"route", S("m-12")}, {"date", Value::ofDate(Date::fromYmd(2024, 6, 1))},
                    {"opcode", N(12.5)}}}});
  }
  // The caller owns the cursor. Tests that check a reopened log ask for another one, so that a
  // filter or order set earlier cannot explain the result.
  std::unique_ptr<xbase::Cursor> log() { return open("zlog"); }
};

}  // namespace

TEST(LogBrowseFilter, DefaultsOfBothBrowses) {
  BrowseFolder f;
  auto log = f.log();
  log->setFilter(calllog::browseFilter(calllog::LogBounds::browseDefaults()));
  EXPECT_EQ(shown(*log), (std::vector<std::string>{"1", "2", "3", "4"}));  // a "~" above "Z" too
  // Of all the filter defaults only the From vendor number turns into a condition. The other
  // bounds add nothing to test, so blank fields cannot drop a record here.
  auto conditions = calllog::newFilterConditions(calllog::LogBounds::filterDefaults());
  EXPECT_EQ(conditions, (data::FilterConditions{FilterCondition::number_("vendorno", Bound::AtLeast, 0)}));
  // toPredicate gives an empty result when a condition does not fit the schema. Dereferencing it
  // directly relies on vendorno being a field of zlog.
  log->setFilter(*data::toPredicate(conditions, log->schema()));
  EXPECT_EQ(shown(*log), (std::vector<std::string>{"1", "3", "4"}));  // a negative vendor number fails
}

// Changes one or two bounds at a time against the four records, so that a changed list points at
// one bound. The flag passed last tells which browse's defaults and which way of building the
// filter are used.
TEST(LogBrowseFilter, BoundsThatDifferFromTheDefaults) {
  BrowseFolder f;
  auto log = f.log();
  auto filterWith = [&](const std::function<void(calllog::LogBounds&)>& set, bool browse) {
    // Starting from fresh defaults on each call keeps a bound set by one expectation from
    // narrowing the next, although the cursor is shared.
    auto b = browse ? calllog::LogBounds::browseDefaults() : calllog::LogBounds::filterDefaults();
    set(b);
    // The two browses reach a predicate by different ways: one straight from the bounds, the other
    // through the list of conditions that can also be saved. Both are tried because they must
    // agree on letter case.
    log->setFilter(browse ? calllog::browseFilter(b)
                          : *data::toPredicate(calllog::newFilterConditions(b), log->schema()));
    return shown(*log);
  };
  using V = std::vector<std::string>;
  // A lower-case bound from a picker filters like its upper-case form, in both browses.
  EXPECT_EQ(filterWith([](auto& b) { b.variable("mroute9") = S("m-12"); b.variable("eroute9") = S("m-12"); }, true),
            (V{"2", "4"}));
  // Without folding, a From of "m-12" lies above a To of "M-12" and the range would be empty.
  // Folded, both are "M-12" and records 2 and 4 fall inside.
  EXPECT_EQ(filterWith([](auto& b) { b.variable("mroute9") = S("m-12"); b.variable("eroute9") = S("M-12"); }, false),
            (V{"4"}));  // vendor -1 still fails
  // A To road name erased to blanks keeps only blank road names.
  EXPECT_EQ(filterWith([](auto& b) { b.variable("erdname9") = S(""); }, false), (V{"1", "3", "4"}));
  // Records 1 and 4 hold a route and drop out, while blank record 3 stays. With the road name
  // above nothing changes from the defaults, because none of the four records has one.
  EXPECT_EQ(filterWith([](auto& b) { b.variable("eroute9") = S(""); }, false), (V{"3"}));
  // Any From completion date hides the open calls; a date range narrows by its field.
  EXPECT_EQ(filterWith([](auto& b) { b.variable("mdatec9") = Value::ofDate(Date::fromYmd(2000, 1, 1)); }, true), (V{}));
  // Records 1 to 3 have an empty date, which fails a filled From date; 2024-06-01 on record 4
  // passes.
  EXPECT_EQ(filterWith([](auto& b) { b.variable("mdate9") = Value::ofDate(Date::fromYmd(2024, 1, 1)); }, false),
            (V{"4"}));
  // The bound is inclusive: record 4 holds exactly 12.5 and stays, while the blank operator codes
  // fall below it.
  EXPECT_EQ(filterWith([](auto& b) { b.variable("mopcode9") = N(12.5); }, false), (V{"4"}));
  // A value with both kinds of quotes must pass through as data. No record has a last name, and a
  // blank one sorts below the bound, so the list is empty without an error.
  EXPECT_EQ(filterWith([](auto& b) { b.variable("mlname9") = S("O'BRIEN \"X\""); }, false), (V{}));
  // An unknown variable name throws instead of handing back a fresh bound, so a misspelt name
  // cannot quietly filter nothing.
  EXPECT_THROW(calllog::LogBounds::browseDefaults().variable("mroute5"), xbase::XbaseError);
}

// Conditions go out as text through filterExpression and come back through readFilterExpression,
// which yields either the full list or an empty result with a reason. The last part checks the
// conditions against a table's fields, a separate step from reading the text.
TEST(FilterExpression, ConditionsRoundTripAndWhatCannotBeReadIsRefusedWhole) {
  // The values cover what is hard to write as text: both quotes, a tab, a backslash, trailing
  // blanks, a closing bracket, an empty text, a leap day, an empty date and a negative fraction.
  data::FilterConditions c{FilterCondition::number_("vendorno", Bound::AtLeast, 0),
                              FilterCondition::text_("lname", Bound::AtLeast, "O'BRIEN\t\\ \"X\"  "),
                              FilterCondition::text_("cname", Bound::AtMost, "A\"B'C]D"),
                              FilterCondition::text_("rdname", Bound::AtMost, ""),
                              FilterCondition::date_("date", Bound::AtMost, Date::fromYmd(2024, 2, 29)),
                              FilterCondition::date_("dated", Bound::AtMost, Date()),
                              FilterCondition::number_("opcode", Bound::AtMost, -12.5)};
  const std::string stored = data::filterExpression(c);
  // Searching backwards from position 0 makes this a test of the beginning. The name holds both
  // kinds of quotes, so brackets enclose it, and its two trailing blanks are not stored.
  EXPECT_EQ(stored.rfind("vendorno>=0 .AND. UPPER(lname)>=[O'BRIEN\t\\ \"X\"] .AND. ", 0), 0u) << stored;
  // This value contains both quotes and the closing bracket, so no single delimiter can enclose
  // it. It is split around the double quote and joined with plus signs: "A", then '"', then
  // "B'C]D".
  EXPECT_NE(stored.find("UPPER(cname)<=\"A\"+'\"'+\"B'C]D\""), std::string::npos) << stored;
  // A filled date is written year first, which leaves no doubt about day and month, and an empty
  // date as a bare pair of braces.
  EXPECT_NE(stored.find("date<={^2024-02-29} .AND. dated<={}"), std::string::npos) << stored;
  auto back = data::readFilterExpression(stored);
  ASSERT_TRUE(back) << stored;
  EXPECT_EQ(*back, c);
  EXPECT_EQ(data::filterExpression({}), "");
  // Blank text is a readable filter without conditions. It must stay distinct from the empty
  // result that stands for text that could not be read.
  EXPECT_EQ(data::readFilterExpression(" \r\n")->size(), 0u);

  // The spellings of other writers of the same conditions.
  auto other = data::readFilterExpression(
      "(vendorno >= 0 .and. UPPER(route)<='M'+\"-\"+[12]) .AND. date>=CTOD(\"06/01/2024\") .AND. "
      "DTOS(dated) <= \"20241231\" .And. datedue>={06/30/2024} .AND. contact<={  /  /    } .AND. opcode>=+.5");
  ASSERT_TRUE(other);
  // Different spellings end as the same plain conditions: 'M'+"-"+[12] joins to M-12,
  // CTOD("06/01/2024") is read month first as 1 June, a DTOS comparison becomes an ordinary date
  // bound, blank braces give an empty date, and +.5 gives 0.5.
  EXPECT_EQ(*other, (data::FilterConditions{
                        FilterCondition::number_("vendorno", Bound::AtLeast, 0),
                        FilterCondition::text_("route", Bound::AtMost, "M-12"),
                        FilterCondition::date_("date", Bound::AtLeast, Date::fromYmd(2024, 6, 1)),
                        FilterCondition::date_("dated", Bound::AtMost, Date::fromYmd(2024, 12, 31)),
                        FilterCondition::date_("datedue", Bound::AtLeast, Date::fromYmd(2024, 6, 30)),
                        FilterCondition::date_("contact", Bound::AtMost, Date()),
                        FilterCondition::number_("opcode", Bound::AtLeast, 0.5)}));

  struct Bad {
    const char* text;
    const char* why;
  };
  // Several of these begin with a condition that is fine by itself, such as vendorno>=0. Keeping
  // that part would show records under a filter nobody chose, so the whole text is refused. The
  // tab-separated form is refused here too, although readSavedFilter accepts it in a stored row.
  for (const Bad& b : {Bad{"logno<>'' .or. erase()", "\"<>\""},
                       Bad{"vendorno>=0 .OR. .T.", ".OR."},
                       Bad{".NOT. vendorno>=0", ".NOT."},
                       Bad{"route>='A' ", "UPPER()"},
                       Bad{"UPPER(route)>='A", "not closed"},
                       Bad{"LOWER(route)>='a'", "LOWER()"},
                       Bad{"date>={^2024-02-30}", "no date"},
                       Bad{"DTOS(date)>='2024013'", "no date"},
                       Bad{"vendorno>=0 .AND.", "ends too early"},
                       Bad{"vendorno>=0 vendorno<=9", "unexpected"},
                       Bad{"route\t>=\tC\tA\n", "unexpected"},
                       Bad{"vendorno>=0; DELETE ALL", "unexpected"}}) {
    std::string why;
    EXPECT_FALSE(data::readFilterExpression(b.text, &why)) << b.text;
    // Looking for a fragment ties the case to its cause, not just to a failure, and leaves the
    // rest of the message free to change.
    EXPECT_NE(why.find(b.why), std::string::npos) << b.text << ": " << why;
  }
  // A schema with one text field and one date field is enough for the two ways a condition can
  // fail to fit: a field that is absent and a field of another type.
  xbase::TableSchema schema({xbase::FieldDef::character("route", 7), xbase::FieldDef::date("date")},
                            xbase::TableVariant::Legacy);
  EXPECT_TRUE(data::toPredicate({FilterCondition::text_("route", Bound::AtLeast, "A")}, schema));
  EXPECT_FALSE(data::toPredicate({FilterCondition::text_("gone", Bound::AtLeast, "A")}, schema));
  EXPECT_FALSE(data::toPredicate({FilterCondition::text_("date", Bound::AtLeast, "A")}, schema));
  // While toPredicate merely gives no predicate, unfitCondition puts the cause into words.
  EXPECT_EQ(data::unfitCondition({FilterCondition::text_("date", Bound::AtLeast, "A")}, schema),
            "the field date is not a text");
}

// Follows one dfilter row through its life: created, rewritten, read back and applied, blanked by
// savefilt, then damaged. The order is stored beside the filter text and outlives the loss of the
// filter.
TEST(SavedFilterRow, SurvivesARestartAndIsIgnoredWhenDamagedOrUnknown) {
  BrowseFolder f;
  std::string dfilter = th::makeCatalogueTable(f.program.str(), "dfilter", {});
  auto b = calllog::LogBounds::filterDefaults();
  b.variable("mroute9") = S("M");
  data::FilterInForce state{calllog::newFilterConditions(b), "route"};
  // Written at every close, Exit included: the first close creates the row, later ones rewrite it.
  EXPECT_TRUE(data::writeSavedFilter(f.program.str(), "zlog", {}));
  EXPECT_TRUE(data::writeSavedFilter(f.program.str(), "zlog", state));
  // A list of one entry proves that the second write reused the row. The name is stored as "Zlog"
  // although the caller passed "zlog".
  EXPECT_EQ(th::column(dfilter, "table1"), std::vector<std::string>{"Zlog"});
  EXPECT_EQ(th::column(dfilter, "filter1"), std::vector<std::string>{"vendorno>=0 .AND. UPPER(route)>=\"M\""});
  {
    auto row = data::readSavedFilter(f.program.str(), "zlog");  // as after a restart
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->filterIgnored);
    EXPECT_EQ(row->state.conditions, state.conditions);
    auto log = f.log();
    // Applying the row sets the filter and the order on the cursor together, and true reports that
    // the conditions fitted the table.
    EXPECT_TRUE(data::applySavedFilter(*log, row->state));
    EXPECT_EQ(log->order(), "route");
    // Record 2 fails on its vendor number and blank record 3 on the route. In route order "m-12"
    // comes before "~TILDE", so 4 precedes 1.
    EXPECT_EQ(shown(*log), (std::vector<std::string>{"4", "1"}));
  }
  // Adding a call blanks the filter and keeps the order.
  xbase::DataSession session;
  session.open(f.path("zlog"), "zlog");
  // No order is set on the session's table here, so the "route" read back below comes from the row
  // already stored.
  EXPECT_TRUE(data::savefilt(session, f.program.str()));
  auto row = data::readSavedFilter(f.program.str(), "zlog");
  EXPECT_TRUE(row->state.conditions.empty());
  EXPECT_EQ(row->state.order, "route");

  // Damaged text, and conditions on a field the table no longer has: no filter, the order stays.
  {
    // The inner block closes this cursor before the row is read again.
    auto c = xbase::Cursor::open(dfilter);
    c->first();
    c->replaceText("filter1", "logno<>'' .or. erase()");
  }
  row = data::readSavedFilter(f.program.str(), "Zlog");
  // A damaged filter still yields a row, with the flag set. That lets a caller keep the order and
  // tell this case from a table that has no row.
  EXPECT_TRUE(row->filterIgnored);
  auto log = f.log();
  // One condition that does not fit makes the call return false and leaves the cursor unfiltered,
  // and the order name "Record#" ends as no order at all, so the four records are shown.
  EXPECT_TRUE(data::applySavedFilter(*log, {{FilterCondition::text_("gone", Bound::AtLeast, "A")}, "Record#"}) ==
              false);
  EXPECT_FALSE(log->hasFilter());
  EXPECT_EQ(log->order(), "");
  EXPECT_EQ(shown(*log).size(), 4u);
  // Without a dfilter nothing is written or created.
  testsupport::TempFolder none("cw_noprog");
  // The absent table is reported by false, not by an error, so closing a browse does not depend on
  // dfilter being there.
  EXPECT_FALSE(data::writeSavedFilter(none.str(), "zlog", state));
  EXPECT_FALSE(none.has("dfilter.dbf"));
  EXPECT_FALSE(data::readSavedFilter(none.str(), "zlog"));
}

TEST(SavedFilterRow, AStoredExpressionIsAppliedAndARowOfEarlierVersionsStillIs) {
  BrowseFolder f;
  // The rows are put into the table directly, not through writeSavedFilter, so the reader meets
  // text it would not have written itself: mixed-case operators, parentheses, spaces and a line
  // end.
  th::makeCatalogueTable(
      f.program.str(), "dfilter",
      {{{{"table1", S("Zlog")},
         {"filter1", S("vendorno >= 0 .and. UPPER(route) >= \"M\" .AND. (date>={^2024-01-01})\r\n")},
         {"order1", S("ROUTE")}}},
       {{{"table1", S("Moptab")}, {"filter1", S("opno\t>=\tC\tS\n")}, {"order1", S("")}}}});
  auto row = data::readSavedFilter(f.program.str(), "zlog");
  ASSERT_TRUE(row);
  EXPECT_FALSE(row->filterIgnored) << row->why;
  auto log = f.log();
  EXPECT_TRUE(data::applySavedFilter(*log, row->state));
  EXPECT_EQ(log->order(), "ROUTE");
  // Record 4 meets the three conditions with a blank vendor number, "m-12" and 2024-06-01. Record
  // 1 passes the first two but has no date.
  EXPECT_EQ(shown(*log), std::vector<std::string>{"4"});
  row = data::readSavedFilter(f.program.str(), "moptab");
  ASSERT_TRUE(row);
  // The tab-separated row becomes the same kind of condition as the newer text, an UPPER bound
  // opno>=S, so the code that applies it needs no second form.
  EXPECT_EQ(row->state.conditions, (data::FilterConditions{FilterCondition::text_("opno", Bound::AtLeast, "S")}));
}

// What is kept is the label the user saw, not the index tag. The tag is looked up in the list of
// the browse that asks, so one label can give different orders in the two browses.
TEST(KeptSortOrder, ALabelChosenInOneProcessIsOfferedInTheNext) {
  LogFolder f;
  f.make("zlogopt", {{{{"sortby", S("Date Taken")}}}});
  std::string folder = f.data();
  // The lambda runs in another process and captures the folder by value. Reading the label here
  // then shows that it reached the table on disk and not just some memory.
  th::HeldElsewhere other([folder] { return calllog::keepSortLabel(folder, "Work Phone Number"); });
  ASSERT_TRUE(other.opened());
  EXPECT_EQ(calllog::keptSortLabel(f.data()), "Work Phone Number");
  EXPECT_EQ(calllog::keptSortTag(data::logBrowseSortOrders(), f.data()), "phone");
  EXPECT_EQ(calllog::keptSortTag(data::logFilterSortOrders(), f.data()), "logno");  // not in its list
  testsupport::TempFolder none("cw_noopt");
  // Without zlogopt the reader gives an empty label and the writer returns false; neither throws.
  EXPECT_EQ(calllog::keptSortLabel(none.str()), "");
  EXPECT_FALSE(calllog::keepSortLabel(none.str(), "Route"));
}

TEST(Lz, ZeroPaddedDigitsWithImpliedPlaces) {
  struct Case {
    double value;
    int width, places;
    const char* out;
  };
  // The value is scaled by the implied places and padded with zeros: 12.5 with 3 places is 12500,
  // in width 8 "00012500". Digits beyond the places are lost, so 1.23456 with 2 places gives 123.
  // A value too large fills the width with nines and a negative one gives zeros, so the width
  // holds.
  for (const Case& c : {Case{5, 2, 0, "05"}, Case{12.5, 8, 3, "00012500"}, Case{9999.999, 8, 3, "09999999"},
                        Case{0, 7, 0, "0000000"}, Case{0, 2, 0, "00"}, Case{12, 2, 0, "12"},
                        Case{-3, 5, 0, "00000"}, Case{123, 2, 0, "99"}, Case{1.23456, 5, 2, "00123"}})
    EXPECT_EQ(calllog::lz(c.value, c.width, c.places), c.out) << c.value;
}

TEST(LogBrowseColumns, EveryColumnIsALogFieldAndOnlyTheNumberAndPreviewAreReadOnly) {
  const auto& cols = calllog::filterBrowseColumns();
  // The count is fixed on purpose: adding or removing a column has to be matched here.
  ASSERT_EQ(cols.size(), 34u);
  const auto& log = data::table("zlog");
  std::vector<std::string> readOnly;
  for (const auto& c : cols) {
    bool known = false;
    for (const auto& f : log.fields) known = known || xbase::equalsNoCase(f.name, c.field);
    EXPECT_TRUE(known) << c.field;
    // Headings are collected in column order, so the comparison below also depends on the log
    // number standing before the notes preview.
    if (!c.editable) readOnly.push_back(c.heading);
  }
  EXPECT_EQ(readOnly, (std::vector<std::string>{"Log", "Notes Displayed"}));
}

// Runs the filter state through its buttons on one cursor and closes it after each stage, reading
// the stored row to see what was kept.
TEST(LogFilterBrowse, ButtonsSetTheEntryFormsCursorAndEveryCloseKeepsTheRow) {
  BrowseFolder f;
  std::string dfilter = th::makeCatalogueTable(f.program.str(), "dfilter", {});
  auto log = f.log();
  calllog::LogFilterState state;
  EXPECT_TRUE(state.close(f.program.str(), *log));  // Exit without a browse writes the row
  EXPECT_EQ(th::column(dfilter, "table1"), std::vector<std::string>{"Zlog"});

  // A label missing from this list falls back to the log number order, and the filter is applied
  // regardless.
  state.newFilter(*log, calllog::LogBounds::filterDefaults(), "Work Phone Number");  // not this list's
  EXPECT_EQ(log->order(), "logno");
  EXPECT_EQ(shown(*log), (std::vector<std::string>{"1", "3", "4"}));
  state.newFilter(*log, calllog::LogBounds::filterDefaults(), "Work Phone");
  EXPECT_EQ(log->order(), "phone");
  EXPECT_TRUE(state.close(f.program.str(), *log));
  auto row = data::readSavedFilter(f.program.str(), "zlog");
  EXPECT_EQ(row->state.order, "phone");
  EXPECT_EQ(row->state.conditions.size(), 1u);

  // Clearing removes the conditions but leaves the order alone, both on the cursor and in the row
  // written by the next close.
  state.clearFilter(*log);
  EXPECT_EQ(shown(*log).size(), 4u);
  EXPECT_EQ(log->order(), "phone");
  EXPECT_TRUE(state.close(f.program.str(), *log));
  EXPECT_TRUE(data::readSavedFilter(f.program.str(), "zlog")->state.conditions.empty());
  // Three closes have been made by now, and they share one row.
  EXPECT_EQ(th::column(dfilter, "table1").size(), 1u);

  auto other = f.log();
  EXPECT_TRUE(calllog::browseLog(*other, calllog::LogBounds::browseDefaults(), "Work Phone"));  // brszlog's list lacks it
  // The fallback order is the same as in the filter browse, but the browse defaults set no vendor
  // condition, so record 2 is shown as well.
  EXPECT_EQ(other->order(), "logno");
  EXPECT_EQ(shown(*other), (std::vector<std::string>{"1", "2", "3", "4"}));
}
