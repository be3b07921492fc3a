// SPDX-License-Identifier: MIT
#pragma once

class QStyle;

namespace dialogs {

// The style of the program's message boxes: the application's own, with the box's icon drawn at
// 32 pixels (scaled with the screen, as every size is), the size of the largest artwork every Qt
// release has of it. Fusion asks for 48: Qt 6.4 has its message box icons at 32 pixels only and
// draws them at that, Qt 6.8 draws larger ones at the full 48, and the same box would be 16
// pixels wider and higher there. One for the application, made for its first box and deleted
// with it.
QStyle *MessageBoxStyle();

} // namespace dialogs
