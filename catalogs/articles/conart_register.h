#pragma once
// Makes the article browser and the department window known to the main menu,
// and ties the article master's "Saldos" to the balance dialog.
namespace tv::articles {

/// Registers frmConArt and frmDepa in the window registry and sets the
/// article master's balance opener (called by main() and by tests).
void RegisterArticleWindows();

}  // namespace tv::articles
