#pragma once
// Files of several pages: multi-page TIFF as scanners write a stack, and PDF
// pages rendered as a scan of them would be. Every other image is one page.

#include "scan/cli/ImageFile.h"

#include <string_view>

// The resolution PDF pages are rendered at: a card's number reads well at it.
inline constexpr double PdfRenderDpi = 200;
// Pages read of one file at most; a longer document is refused, not read in part.
inline constexpr int MaxImagePages = 200;

// How many pages the file holds: 1 for a plain image (also one the decoder
// will refuse, which then says why), 0 for a PDF that cannot be opened.
int ImagePageCount(std::string_view bytes);
// Page `page` (from 0) of the file, as DecodeImage gives a plain image.
TDecodedImage DecodeImagePage(std::string_view bytes, int page);
