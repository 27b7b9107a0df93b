#pragma once
// The faces of this system can run wider than the layouts' faces (IPAPGothic
// takes 65 pixels for "１等(　 ６桁):" against 62; DejaVu Sans Bold, standing
// in for Arial Black, is wider still). A label stays where the layout puts it
// and is narrowed just enough that its text ends before `right`, leaving at
// least one free pixel there; a label that fits keeps its font untouched.
// True: the label was narrowed, and sized to its caption in the narrower face.

class QLabel;

bool FitBefore(QLabel& label, int right);
