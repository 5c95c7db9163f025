// The bridge's context from a form's request: the form's tables, variables, folder, owner and
// `curapp`, the run's `popfield1`, and the work-order number program of the log's W.O. box.
#include <gtest/gtest.h>

#include "calllog/registrations.h"
#include "formbase/core/form_context.h"
#include "formbase/key_preview.h"
#include "support/lookup_fixture.h"
#include "lookups/ui/form_lookups.h"
#include "lookups/ui/window_host.h"
#include "support/window_script.h"

namespace {

using lkt::S;

TEST(FormLookups, TheContextCarriesTheFormsTablesVariablesFolderOwnerAndModule) {
  lkt::LookupFixture f;
  formbase::FormContext fc;
  fc.dataFolder = f.folder.str();
  fc.company = "VARNO TOWNSHIP";
  fc.curapp = "M";
  fc.registry = &f.registry;
  lookups::WindowHost host(nullptr);
  testing_io::RecordingIo io;
  const formbase::LookupRequest r{"kbrfpop", "zlog.rdname", nullptr, &fc, &f.session, &f.vars};
  const lookups::LookupContext ctx = lookups::formLookupContext(r, host, io);
  EXPECT_EQ(ctx.form.session, &f.session);
  EXPECT_EQ(ctx.form.variables, &f.vars);
  EXPECT_EQ(ctx.form.dataFolder, f.folder.str());
  EXPECT_EQ(ctx.form.company, "VARNO TOWNSHIP");
  EXPECT_EQ(ctx.form.curapp, "M");
  EXPECT_EQ(ctx.form.registry, &f.registry);  // the pickers, dispatchers and programs travel with it
  EXPECT_EQ(ctx.popfield1, &formbase::popfield1());
  EXPECT_EQ(ctx.host, &host);
  EXPECT_EQ(ctx.io, &io);
  fc.curapp.clear();  // a form opened without the run's module letter
  EXPECT_EQ(lookups::formLookupContext(r, host, io).form.curapp, "F");
}

TEST(FormLookups, TheWorkOrderBoxGetsTheNextNumberAtEachPress) {
  lkt::LookupFixture f;
  testing_io::RecordingIo messages;
  f.table("znumber", {{{{"logno", S("1")}, {"lstwonum", S("00000000000099")}}}});
  f.caller("zlog", {{"wonumber", S("OLD")}});
  calllog::registerAll(f.registry);  // `wonumass`
  formbase::FormContext fc;
  fc.dataFolder = f.folder.str();
  fc.registry = &f.registry;
  fc.io = &messages;
  const formbase::LookupRequest r{"kbrfpop", "zlog.wonumber", nullptr, &fc, &f.session, &f.vars};
  lookups::runFormLookup(r, messages);
  EXPECT_EQ(f.text("zlog.wonumber"), "00000000000100");
  lookups::runFormLookup(r, messages);
  EXPECT_EQ(f.text("zlog.wonumber"), "00000000000101");
  EXPECT_TRUE(messages.seen.empty());
}

}  // namespace
