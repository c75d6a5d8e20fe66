; The Windows installer: per user (no administrator), a Start-menu entry and an uninstaller.
; scripts/windows.sh runs makensis with VERSION, STAGE (the unpacked zip's folder) and OUTFILE.
Unicode true
; The 64-bit stub: the programs are 64-bit, and so is every Windows they run on.
Target amd64-unicode
SetCompressor /SOLID lzma

Name "Watchpost ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Watchpost"
InstallDirRegKey HKCU "Software\Watchpost" "InstallDir"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Watchpost"

Section "Watchpost"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\watchpost.exe"
  File "${STAGE}\watchpost-replay.exe"
  File "${STAGE}\README.txt"
  SetOutPath "$INSTDIR\data"
  File "${STAGE}\data\*.*"
  SetOutPath "$INSTDIR\licences"
  File "${STAGE}\licences\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Watchpost"
  ; Three times the screen, with the gamepad and the display's pace, as the Linux menu entry.
  CreateShortcut "$SMPROGRAMS\Watchpost\Watchpost.lnk" "$INSTDIR\watchpost.exe" "--scale 3 --desktop"
  CreateShortcut "$SMPROGRAMS\Watchpost\Uninstall Watchpost.lnk" "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "Software\Watchpost" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Watchpost"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Watchpost\Watchpost.lnk"
  Delete "$SMPROGRAMS\Watchpost\Uninstall Watchpost.lnk"
  RMDir "$SMPROGRAMS\Watchpost"
  Delete "$INSTDIR\watchpost.exe"
  Delete "$INSTDIR\watchpost-replay.exe"
  Delete "$INSTDIR\README.txt"
  RMDir /r "$INSTDIR\data"
  RMDir /r "$INSTDIR\licences"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Watchpost"
SectionEnd
