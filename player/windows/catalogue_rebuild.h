// The catalogue rebuild: replaces the station folder with the stations an outside radio
// portal lists on its home page, each with its playlist address, name and logo. The main
// window owns it as `CatalogueRebuild`, behind its hidden button "<>" (`Button1`);
// no command of the windows reaches it. The window's download handlers show a download's
// progress through it as well.
//
//   SetCataloguePortalForTests("http://127.0.0.1:8000/portal");
//   Form1->CatalogueRebuild.Rebuild();
#pragma once

#include <string>
#include <vector>

#include "player/windows/form_part.h"
#include "player/windows/main_window_controls.h"

// The portal's home, without a final '/': its page and the logos' paths hang from it.
inline constexpr char kCataloguePortal[] = "http://radio-portal.example";
// The host the portal's playlist links point at; the station files keep these links.
inline constexpr char kPlaylistHost[] = "http://pls.radio-portal.example";

std::string CataloguePortal();
void SetCataloguePortalForTests(const std::string& address);  // "" restores kCataloguePortal

// One station of the portal's page: its playlist identifier ("=..."), logo path and name.
struct TCatalogueEntry {
  std::string Id;
  std::string Logo;
  std::string Name;
};

// The station blocks of the page's station part (Windows-1251), in page order; a block
// without a playlist identifier of the portal is left out, and so is one the page cuts short.
std::vector<TCatalogueEntry> ParseCatalogueHtml(const std::string& Html);
// The name as the station file keeps it: quote entities dropped, "&#1110;" as "i".
std::string CleanStationName(const std::string& Name);
// Deletes every file of the station folder.
void ClearStationsFolder();
// Moves the downloaded logo `From` (a file without extension) into the station folder as
// station N's logo, named by what its first byte says it is: ".gif", ".png" or ".jpg", which
// are recorded in LogoExtensions; ".txt" for an empty file, or an empty stand-in when none
// arrived. Returns the extension given; empty for a file of another kind (it then keeps no
// extension).
std::string FixLogoExtension(int N, const std::string& From);

// The controls of the main window this part uses: references to the window's fields, which
// its layout sets after the part is made.
struct TCatalogueRebuildControlSet {
  efir::HttpClient& IdHTTP1;
  TMemo*& Memo1;
  TMemo*& Memo2;
  TRxLabel*& RxLabel1;
  TWebMultiDownload*& WebMultiDownload1;
};

class TCatalogueRebuild : public TFormPart<TCatalogueRebuildControlSet> {
 public:
  // What this part asks of the window's other parts.
  class Host {
   public:
    virtual void ClearTiles() = 0;
    virtual void ScanStationFolder() = 0;

   protected:
    ~Host() = default;
  };

  TCatalogueRebuild(TForm& window, TCatalogueRebuildControlSet controls, Host& host)
      : TFormPart(window, controls), host_(host) {}

  // Reads the portal's page; a page without a station leaves the folder as it is and throws.
  // Otherwise the views are emptied, the folder holds the portal's stations and their logos,
  // and the folder is scanned again.
  void Rebuild();
  // In the product link's label: the download's progress, then the site again; the finished
  // download's folder opens.
  void ShowDownloadProgress(const std::string& Status);
  void ShowDownloadDone();

 private:
  void WriteStationFiles(const std::vector<TCatalogueEntry>& entries);
  void PlaceLogos(const std::vector<TCatalogueEntry>& entries, const std::string& downloads);
  Host& host_;
};
