#pragma once

#include <string>

// Why a file could not be written, in words a user understands, from the system's error
// number: "the disk is full", not "No space left on device". The output is named at most
// once; a reason about its folder names the folder instead.
std::string writeProblem(int error, const std::string& output);

// The output's folder as the user gave it ("." for a bare name).
std::string folderPart(const std::string& path);

// The text with every control character (a line break in a file name, say) shown as "?",
// so that one reason stays one line.
std::string oneLine(std::string text);
