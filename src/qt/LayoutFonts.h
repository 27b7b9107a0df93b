#pragma once
// The faces of the layouts; InstallFontSubstitutions maps them to IPA fonts.

#include <QFont>

// "ＭＳ Ｐゴシック" at a pixel height.
QFont LayoutFont(int pixels, bool bold = false);

// The digit fields. IPAPGothic keeps MS PGothic's kana and kanji, but its
// half-width digits are 0.63 em wide against MS PGothic's 0.5 em: six would
// not fit a 57-pixel field. IPAGothic's digits are 0.5 em.
QFont DigitFieldFont(int pixels, bool bold = false);
