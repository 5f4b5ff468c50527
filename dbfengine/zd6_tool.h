// Free routines of the engine: text comparison and case, the wildcard
// match, OEM/ANSI code-page translation, numbers with "." and file names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zent::dbf {

// Collation is byte order over Windows-1252 text; the case-insensitive
// forms compare the upper-cased texts.
int CompareStrCase(std::string_view a, std::string_view b);
int CompareStrNoCase(std::string_view a, std::string_view b);
int ComparePCharCase(const char* a, const char* b);
int ComparePCharNoCase(const char* a, const char* b);
int FindText(std::string_view part, std::string_view text);  // 1-based, 0 absent
std::string UpperStr(std::string_view s);
std::string LowerStr(std::string_view s);
const uint8_t* AnsiUpperTable();
int MatchWildcard(std::string_view pattern, std::string_view text);

// Windows-1252 <-> code page 437; source and destination may be the same.
void AnsiToOem(const void* source, void* destination, size_t count);
void OemToAnsi(const void* source, void* destination, size_t count);

// Numbers: always "." as the decimal separator.
std::string zdFormatNumber(double v, int width, int decimals);  // right-aligned, "%*.*f"
bool zdParseNumber(std::string_view text, double& out);          // leading blanks allowed
std::string zdFloatText(double v);                               // 15 significant digits

// File names.
std::string ForceDefaultExt(const std::string& name, const std::string& ext);
std::string BareFileName(const std::string& name);
std::string FolderOf(const std::string& path);     // "." for a bare name
std::string ExtensionOf(const std::string& path);  // with its dot; empty when none
void PadPChar(char* text, char c, int n);
// Absolute path; an existing file whose name differs only in letter case
// is found (each folder level is matched without regard to case).
std::string QualifyFileName(const std::string& name);
std::string UniqueFileStem();
std::string UniqueFileStemAt(int month, int day, int hour, int minute, int second, int ms);
std::string WindowsFolder();  // the engine's configuration folder

}  // namespace zent::dbf
