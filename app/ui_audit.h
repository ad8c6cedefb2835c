// SPDX-License-Identifier: MIT
// --ui-audit: opens every panel a player can reach, scene by scene, with the local ad network
// showing its ads, and checks each screen at the supported sizes: no button covered by what is
// drawn above it, no text outside its box or over another text, no ad art outside its frame,
// nothing interactive off the screen. The panels come from the content's ui_audit.txt (see
// docs/ui-audit.md for its lines and for the rules).
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace rh {

struct Options;
struct UiCanvasLayout;
class World;

// The sizes every screen is checked at unless --size names one.
const std::vector<std::pair<int, int>>& uiAuditSizes();

// What the checks of one screen found: one line per finding (without the screen's own name), and
// how many buttons and texts were looked at.
struct UiAuditResult {
  std::vector<std::string> findings;
  int buttons = 0;
  int texts = 0;
};

// Checks the screen as the world's interface lays it out now.
UiAuditResult auditScreen(World& world);

// Runs the audit; returns the exit code: 0 nothing found, 1 findings, 2 bad input.
int runUiAudit(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace rh
