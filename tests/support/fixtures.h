// The files of tests/fixtures/ (tables written by another xBase engine, see its README). Tests
// never write into them: they copy first. A fixture that is not there throws an error naming
// it, so the test that needs it fails with that message instead of reading nothing.
#pragma once
#include <string>

namespace testsupport {

// "xbase-peer/roads.dbf" -> its full path.
std::string fixturePath(const std::string& relative);
// NAME in the peer engine's folder: peerFixture("roads.cdx").
std::string peerFixture(const std::string& name);
// Copies the peer table NAME (.dbf, and its .fpt and .cdx where it has them) into `folder`,
// writable; returns the copy's .dbf path.
std::string copyPeerTable(const std::string& table, const std::string& folder);

}  // namespace testsupport
