#pragma once
// The size of a picture file from its header (PNG, JPEG or BMP), read through the data resolver
// without decoding the picture.

// False (and 0, 0) when the file is missing, refused or not a readable picture header.
bool GetImageDimensions(const char* file, int& width, int& height);
