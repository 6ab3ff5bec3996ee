// The editor's three windows, created as the program starts: the list window first (the
// application's main window, which scans the station folder as it is created), then the edit
// and the confirm window; what the edit window saves it has the list show. It titles the
// application (every box) with the editor's name.
//
//   Application.Initialize();
//   CreateEditorForms();
//   Application.Run();
#pragma once

void CreateEditorForms();
