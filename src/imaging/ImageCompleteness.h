#pragma once

class ByteReader;
class ImageSource;

// Whether the first image of a picture file is stored whole. A JPEG broken off mid-file (an interrupted
// copy or download) fails unless its scan data reaches an end-of-image marker: its decoder would
// quietly fill the missing part with grey. The decoders of the other types refuse truncated data
// themselves, so they pass here. Reads the source; never throws; any thread.
bool firstImageComplete(const ImageSource &source);

// The same check on a JPEG's bytes: its header walks to a scan (JpegMarkers::walk) and an end-of-image
// marker follows the first scan's data.
bool jpegStoredWhole(ByteReader &bytes);
