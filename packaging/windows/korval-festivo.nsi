; Windows installer of KORVAL Festivo Pro, built on Linux with Debian's makensis (cmake/windows/installateur.cmake).
; Per-user install: no administrator rights, nothing outside the user's own folders and registry hive.
; Defines given by the build: VERSION, EXE_DIR (folder holding korval-festivo.exe and WebView2Loader.dll),
; ICONE (the application icon), AVIS (the third-party notices, LICENCES-TIERCES.txt), SORTIE (the Setup.exe to write).
;
; Exit codes in silent mode (/S), for whoever deploys it by script:
;   0 installed (or uninstalled); 2 cancelled; 3 WebView2 runtime missing, nothing installed;
;   4 the application is running, nothing changed.

Unicode true
; makensis warns that Windows applies its compatibility shims to programs whose name says "setup"; the name is
; the one the releases use, so the warning is acknowledged here rather than repeated at every build.
!pragma warning disable 9000
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define NOM "KORVAL Festivo Pro"
!define EDITEUR "korval"
!define EXE "korval-festivo.exe"
!define DESINSTALLEUR "desinstaller.exe"
; Named after the application identifier, like the web-view profile folder (which is never ours to remove).
!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\com.korval.festivo"
!define REGLE_PAREFEU "KORVAL Festivo Pro (partage Wi-Fi local)"
!define PORT_PARTAGE 47820
; WebView2 Runtime's client key, as Microsoft documents it for detecting an installed runtime.
!define WEBVIEW2_CLIENT "Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"

!define CODE_WEBVIEW2_ABSENT 3
!define CODE_APPLICATION_OUVERTE 4

Name "${NOM}"
OutFile "${SORTIE}"
InstallDir "$LOCALAPPDATA\Programs\${NOM}"
; An update goes where the previous version is.
InstallDirRegKey HKCU "${CLE_DESINSTALLATION}" "InstallLocation"
BrandingText "${NOM} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "${NOM}"
VIAddVersionKey /LANG=1036 "CompanyName" "${EDITEUR}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${NOM}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "${EDITEUR}"

Var TexteFin
!define INSTALLE "${NOM} est installé sur cet ordinateur.$\r$\n$\r$\n"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_TEXT "$TexteFin"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "Lancer ${NOM}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

; ---------------------------------------------------------------- checks shared by both programs

; The application cannot start without the runtime: better to say so now than to leave an icon that fails.
Function WebView2Present
  SetRegView 64
  ReadRegStr $0 HKLM "SOFTWARE\WOW6432Node\${WEBVIEW2_CLIENT}" "pv"
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    ReadRegStr $0 HKCU "Software\${WEBVIEW2_CLIENT}" "pv"
  ${EndIf}
  ${If} $0 == ""
  ${OrIf} $0 == "0.0.0.0"
    MessageBox MB_OK|MB_ICONEXCLAMATION \
      "${NOM} a besoin du composant « Microsoft Edge WebView2 Runtime », qui n'est pas installé sur cet ordinateur.$\r$\n$\r$\nInstallez « Microsoft Edge WebView2 Runtime » (gratuit, publié par Microsoft), puis relancez cette installation. Rien n'a été installé." \
      /SD IDOK
    SetErrorLevel ${CODE_WEBVIEW2_ABSENT}
    Quit
  ${EndIf}
FunctionEnd

; A running executable cannot be opened for writing, on Windows as under wine: this leaves everything in place
; when the application is open, where replacing or deleting its files would fail halfway.
!macro VERIFIER_FERMEE un action
Function ${un}VerifierFermee
  ${If} ${FileExists} "$INSTDIR\${EXE}"
    ClearErrors
    FileOpen $0 "$INSTDIR\${EXE}" a
    ${If} ${Errors}
      MessageBox MB_OK|MB_ICONEXCLAMATION \
        "${NOM} est ouvert. Fermez la fenêtre de l'application, puis relancez la ${action}. Rien n'a été modifié." \
        /SD IDOK
      SetErrorLevel ${CODE_APPLICATION_OUVERTE}
      Quit
    ${EndIf}
    FileClose $0
  ${EndIf}
FunctionEnd
!macroend
!insertmacro VERIFIER_FERMEE "" "installation"
!insertmacro VERIFIER_FERMEE "un." "désinstallation"

; The firewall rule needs administrator rights, which a per-user install normally lacks.
!macro ADMINISTRATEUR un
Function ${un}Administrateur
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    Push 1
  ${Else}
    Push 0
  ${EndIf}
FunctionEnd
!macroend
!insertmacro ADMINISTRATEUR ""
!insertmacro ADMINISTRATEUR "un."

; ---------------------------------------------------------------- installer

Function .onInit
  Call WebView2Present
FunctionEnd

Section "${NOM}" SecApplication
  SectionIn RO
  Call VerifierFermee
  SetOutPath "$INSTDIR"
  ; Only the program's files: the user's data lives elsewhere and an update leaves it as it is.
  File "${EXE_DIR}\${EXE}"
  File "${EXE_DIR}\WebView2Loader.dll"
  ; The loader's licence asks for its notice to travel with it; the others' too.
  File "/oname=LICENCES-TIERCES.txt" "${AVIS}"
  WriteUninstaller "$INSTDIR\${DESINSTALLEUR}"

  CreateShortcut "$SMPROGRAMS\${NOM}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 SW_SHOWNORMAL "" \
    "Application hors ligne pour traiteur"

  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayName" "${NOM}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayIcon" "$\"$INSTDIR\${EXE}$\",0"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "Publisher" "${EDITEUR}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "UninstallString" "$\"$INSTDIR\${DESINSTALLEUR}$\""
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "QuietUninstallString" "$\"$INSTDIR\${DESINSTALLEUR}$\" /S"
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoModify" 1
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "EstimatedSize" "$0"

  Call Administrateur
  Pop $0
  ${If} $0 == 1
    ; Replaced rather than added, so that installing again leaves one rule.
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${REGLE_PAREFEU}"'
    Pop $1
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall add rule name="${REGLE_PAREFEU}" dir=in action=allow protocol=TCP localport=${PORT_PARTAGE} profile=private program="$INSTDIR\${EXE}" enable=yes'
    Pop $1
  ${Else}
    StrCpy $1 "non"
  ${EndIf}
  ${If} $1 == 0
    DetailPrint "Pare-feu : partage Wi-Fi local autorisé sur les réseaux privés (port ${PORT_PARTAGE})."
    StrCpy $TexteFin "${INSTALLE}Le partage Wi-Fi local est autorisé par le pare-feu de Windows sur les réseaux privés."
  ${Else}
    DetailPrint "Pare-feu : règle non ajoutée (droits d'administrateur absents)."
    StrCpy $TexteFin "${INSTALLE}Partage Wi-Fi local : la première fois que vous l'activerez, Windows demandera si ${NOM} peut communiquer sur le réseau. Cochez « Réseaux privés » et cliquez sur « Autoriser l'accès » (un compte administrateur peut être demandé)."
  ${EndIf}
SectionEnd

Section "Raccourci sur le Bureau" SecBureau
  CreateShortcut "$DESKTOP\${NOM}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 SW_SHOWNORMAL "" \
    "Application hors ligne pour traiteur"
SectionEnd

; ---------------------------------------------------------------- uninstaller

Section "Uninstall"
  Call un.VerifierFermee
  ; Only what the installer put here, by name: the web-view profile (%LOCALAPPDATA%\com.korval.festivo), the
  ; documents and the collaboration state are the caterer's and stay. No recursive removal, so a folder that
  ; the user chose and filled keeps its other files.
  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\LICENCES-TIERCES.txt"
  Delete "$SMPROGRAMS\${NOM}.lnk"
  Delete "$DESKTOP\${NOM}.lnk"
  Call un.Administrateur
  Pop $0
  ${If} $0 == 1
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${REGLE_PAREFEU}"'
    Pop $1
  ${EndIf}
  DeleteRegKey HKCU "${CLE_DESINSTALLATION}"
  Delete "$INSTDIR\${DESINSTALLEUR}"
  RMDir "$INSTDIR"
SectionEnd
