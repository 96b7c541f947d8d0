// Opening the game's web page in the desktop's browser.
#pragma once

#include <QString>

struct Platform;

namespace url {

// The one address the game ever opens: its home page. The name is reserved, so until
// the game has a home of its own it can never lead to someone else's site.
inline const QString homePage = QStringLiteral("https://slots-brackmoor.example/");

} // namespace url

// Hands `link` to the browser with the busy pointer up meanwhile; a refusal is told in
// a box titled "ExecuteLink".
void ExecuteLink(const Platform& platform, const QString& link);
