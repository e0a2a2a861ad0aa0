; SPDX-License-Identifier: MIT
; The installer of the Windows screen saver: copies fishsaver.scr into the system folder, makes it
; the current user's screen saver and registers an uninstaller that takes both away again.
;   makensis -DSCR=path/to/fishsaver.scr -DVERSION=1.1 -DVERSION_QUAD=1.1.0.0 -DNOTICE=...
;            -DOUTFILE=fishsaver-setup.exe fishsaver.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
; The installer holds no time of its build: a file's time would otherwise go in with the file
; (and be given to it on installation), so two builds of one commit would differ.
SetDateSave off

!ifndef SCR
  !error "SCR (the path of fishsaver.scr) must be given with -DSCR=..."
!endif
!ifndef VERSION
  !error "VERSION (from debian/changelog) must be given with -DVERSION=..."
!endif
!ifndef VERSION_QUAD
  !define VERSION_QUAD "${VERSION}.0.0"
!endif
!ifndef NOTICE
  !define NOTICE "the fishsaver authors"
!endif
!ifndef OUTFILE
  !define OUTFILE "fishsaver-setup.exe"
!endif

!define PRODUCT "TOLVA Fish Screensaver"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\fishsaver"
!define DESKTOP_KEY "Control Panel\Desktop"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\fishsaver"
Icon "fishsaver.ico"
UninstallIcon "fishsaver.ico"
ShowInstDetails show
ShowUninstDetails show
VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${NOTICE}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Install"
  ; The 64-bit system folder: the host looks for screen savers there.
  SetOutPath "$SYSDIR"
  File "/oname=fishsaver.scr" "${SCR}"
  ; The current screen saver of the user who installs it.
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SYSDIR\fishsaver.scr"

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\fishsaver.scr"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SYSDIR\fishsaver.scr"
  ; The screen-saver setting goes only while it still names this saver: one the user chose since
  ; stays.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  StrCmp $0 "$SYSDIR\fishsaver.scr" 0 +2
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
