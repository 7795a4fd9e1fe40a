#pragma once

#include <QIcon>

// The small pictures of the toolbar buttons, drawn by the module itself.
namespace forms {

QIcon pictureSair();      // an open door with an arrow leaving it
QIcon pictureVisualiza(); // a screen showing a page
QIcon pictureImprime();   // a printer with a sheet
QIcon pictureOK();        // a green tick
QIcon pictureCancela();   // a red cross
QIcon pictureLocaliza();  // a magnifying glass

} // namespace forms
