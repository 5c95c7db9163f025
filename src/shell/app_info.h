// What the application shows of itself: caption, company, version, release date, the module's
// letter and short name.
#pragma once

namespace shell {

inline constexpr const char* kCaption = "Callward System by Kembreys, Inc.";
inline constexpr const char* kCompany = "Kembreys, Inc.";
inline constexpr const char* kVersion = "Version 1.0";
inline constexpr const char* kReleaseDate = "02/08/24";
inline constexpr const char* kCurapp = "F";
inline constexpr const char* kModule = "LOG";  // `kbrmodule`: first part of the lock file's name

inline constexpr const char* kControlFile = "control";  // the settings file, in the current folder
inline constexpr const char* kBackgroundPicture = "KBR.bmp";  // in the system's temporary folder
inline constexpr const char* kDemoDataFolder = "data/";       // beside the program, on a first start
// The setting that holds the address behind the about box's web-site button.
inline constexpr const char* kWebSiteSetting = "cfwebsite";
inline constexpr const char* kWebSiteAddress = "https://www.kembreys.com/";  // written on a first start

}  // namespace shell
