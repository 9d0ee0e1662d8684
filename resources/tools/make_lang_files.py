#!/usr/bin/python3
"""Writes the language files into resources/LangFiles.

The program reads them with the system's "A" profile functions, so each file is stored in its
language's ANSI code page. The texts are kept here in UTF-8, one table per language.
"""
import sys
from pathlib import Path

KEYS = ["PowerButtonAction", "DisplaySetting", "VantorProfile", "Cancel", "Apply", "VantorOff", "VantorOn",
        "ShowOsd", "ShowStatus", "Close", "Warning", "OcWarn", "PowBtnConfigAltered",
        "SettingsNotTaken", "AndMore", "SavedNormalUnusable", "StartWithWindowsUnchanged",
        "NormalChanged", "StateUnreadable", "TurboOffAfterCrash",
        "MenuSettings", "MenuTurboOn", "MenuTurboOff", "MenuStartWithWindows", "MenuExit"]

# Balloon texts go into the tray record's 256 bytes with the item names filled in: each stays
# well below that in its code page. "%1" and "%2" mark where the program puts its words.
BALLOON_KEYS = ["SettingsNotTaken", "AndMore", "SavedNormalUnusable", "StartWithWindowsUnchanged",
                "NormalChanged", "StateUnreadable", "TurboOffAfterCrash"]
BALLOON_LIMIT = 200

# name: (code page, full language ids, primary language id, texts)
LANGUAGES = {
    "English": ("cp1252", ["0409"], "09", {
        "PowerButtonAction": "Power Button Action",
        "DisplaySetting": "Display Settings",
        "VantorProfile": "Turbo Profile",
        "Cancel": "Cancel",
        "Apply": "Apply",
        "VantorOff": "Normal power button",
        "VantorOn": "Turbo button",
        "ShowOsd": "Show OSD",
        "ShowStatus": "Show status",
        "Close": "Close",
        "Warning": "Warning",
        "OcWarn": "The selected turbo profile cannot be applied on this system. "
                  "Please choose another profile in the settings.",
        "PowBtnConfigAltered": "Another program has changed the action of the power button. It now works as "
                               "a normal power button again. To use it as the turbo button, select "
                               "\"Turbo button\" in the settings.",
        "SettingsNotTaken": "The board did not take these settings: %1",
        "AndMore": "%1 and %2 more",
        "SavedNormalUnusable": "The saved normal settings could not be used; the settings in force now count as normal.",
        "NormalChanged": "The normal values of %1 were changed by another program while Vantor was not running; those values now count as normal.",
        "StateUnreadable": "The saved turbo state cannot be read yet. Turbo cannot be switched until it can; the program keeps trying.",
        "TurboOffAfterCrash": "Turbo was switched off because Windows did not shut down properly while it was on.",
        "StartWithWindowsUnchanged": "\"Start with Windows\" could not be changed: Windows did not let the program change its start-up entry.",
        "MenuSettings": "Settings…",
        "MenuTurboOn": "Turbo on",
        "MenuTurboOff": "Turbo off",
        "MenuStartWithWindows": "Start with Windows",
        "MenuExit": "Exit",
    }),
    "Japanese": ("cp932", ["0411"], "11", {
        "PowerButtonAction": "電源ボタンの動作",
        "DisplaySetting": "表示設定",
        "VantorProfile": "ターボ プロファイル",
        "Cancel": "キャンセル",
        "Apply": "適用",
        "VantorOff": "通常の電源ボタン",
        "VantorOn": "ターボ ボタン",
        "ShowOsd": "OSD を表示",
        "ShowStatus": "状態を表示",
        "Close": "閉じる",
        "Warning": "警告",
        "OcWarn": "選択したターボ プロファイルはこのシステムには適用できません。設定で別のプロファイルを選択してください。",
        "PowBtnConfigAltered": "別のプログラムが電源ボタンの動作を変更しました。電源ボタンは通常の電源ボタンとして動作します。"
                               "ターボ ボタンとして使うには、設定で「ターボ ボタン」を選択してください。",
        "SettingsNotTaken": "次の設定はボードに適用されませんでした: %1",
        "AndMore": "%1 ほか %2 件",
        "SavedNormalUnusable": "保存された通常設定を使用できませんでした。現在の設定を通常設定とします。",
        "NormalChanged": "Vantor の停止中に別のプログラムが %1 の通常値を変更しました。その値を通常値とします。",
        "StateUnreadable": "保存されたターボ状態をまだ読み取れません。読み取れるまでターボは切り替えられません。再試行を続けます。",
        "TurboOffAfterCrash": "ターボがオンの間に Windows が正しくシャットダウンされなかったため、ターボをオフにしました。",
        "StartWithWindowsUnchanged": "「Windows と同時に起動」を変更できませんでした。Windows がスタートアップ項目の変更を許可しませんでした。",
        "MenuSettings": "設定…",
        "MenuTurboOn": "ターボ オン",
        "MenuTurboOff": "ターボ オフ",
        "MenuStartWithWindows": "Windows と同時に起動",
        "MenuExit": "終了",
    }),
    "French": ("cp1252", ["040C"], "0C", {
        "PowerButtonAction": "Rôle du bouton marche",
        "DisplaySetting": "Paramètres d'affichage",
        "VantorProfile": "Profil turbo",
        "Cancel": "Annuler",
        "Apply": "Appliquer",
        "VantorOff": "Bouton marche normal",
        "VantorOn": "Bouton turbo",
        "ShowOsd": "Afficher l'OSD",
        "ShowStatus": "Afficher l'état",
        "Close": "Fermer",
        "Warning": "Attention",
        "OcWarn": "Le profil turbo sélectionné ne peut pas être appliqué sur ce système. "
                  "Choisissez un autre profil dans les paramètres.",
        "PowBtnConfigAltered": "Un autre programme a modifié l'action du bouton marche. Il fonctionne de nouveau "
                               "comme un bouton marche normal. Pour l'utiliser comme bouton turbo, sélectionnez "
                               "« Bouton turbo » dans les paramètres.",
        "SettingsNotTaken": "La carte n'a pas pris ces réglages : %1",
        "AndMore": "%1 et %2 autres",
        "SavedNormalUnusable": "Les réglages normaux enregistrés sont inutilisables ; "
                               "les réglages actuels deviennent les réglages normaux.",
        "NormalChanged": "Un autre programme a modifié les valeurs normales de %1 pendant que Vantor ne fonctionnait pas ; ces valeurs comptent désormais comme normales.",
        "StateUnreadable": "L'état turbo enregistré ne peut pas encore être lu. Le turbo ne peut pas être commuté avant ; le programme réessaie.",
        "TurboOffAfterCrash": "Le turbo a été désactivé car Windows ne s'est pas arrêté correctement pendant qu'il était actif.",
        "StartWithWindowsUnchanged": "« Démarrer avec Windows » n'a pas pu être modifié : Windows n'a pas permis au programme de modifier son entrée de démarrage.",
        "MenuSettings": "Paramètres…",
        "MenuTurboOn": "Activer le turbo",
        "MenuTurboOff": "Désactiver le turbo",
        "MenuStartWithWindows": "Démarrer avec Windows",
        "MenuExit": "Quitter",
    }),
    "German": ("cp1252", ["0407"], "07", {
        "PowerButtonAction": "Funktion der Netztaste",
        "DisplaySetting": "Anzeige",
        "VantorProfile": "Turbo-Profil",
        "Cancel": "Abbrechen",
        "Apply": "Übernehmen",
        "VantorOff": "Normale Netztaste",
        "VantorOn": "Turbo-Taste",
        "ShowOsd": "OSD anzeigen",
        "ShowStatus": "Status anzeigen",
        "Close": "Schließen",
        "Warning": "Warnung",
        "OcWarn": "Das gewählte Turbo-Profil kann auf diesem System nicht angewendet werden. "
                  "Bitte wählen Sie in den Einstellungen ein anderes Profil.",
        "PowBtnConfigAltered": "Ein anderes Programm hat die Funktion der Netztaste geändert. Sie arbeitet jetzt "
                               "wieder als normale Netztaste. Um sie als Turbo-Taste zu verwenden, wählen Sie in "
                               "den Einstellungen „Turbo-Taste“.",
        "SettingsNotTaken": "Diese Einstellungen hat die Platine nicht übernommen: %1",
        "AndMore": "%1 und %2 weitere",
        "SavedNormalUnusable": "Die gespeicherten normalen Einstellungen sind unbrauchbar; "
                               "die aktuellen Einstellungen gelten als normal.",
        "NormalChanged": "Ein anderes Programm hat die normalen Werte von %1 geändert, während Vantor nicht lief; diese Werte gelten jetzt als normal.",
        "StateUnreadable": "Der gespeicherte Turbo-Zustand kann noch nicht gelesen werden. Bis dahin lässt sich Turbo nicht umschalten; das Programm versucht es weiter.",
        "TurboOffAfterCrash": "Turbo wurde ausgeschaltet, weil Windows nicht ordnungsgemäß heruntergefahren wurde, während Turbo eingeschaltet war.",
        "StartWithWindowsUnchanged": "„Mit Windows starten“ konnte nicht geändert werden: Windows hat dem Programm die Änderung seines Autostart-Eintrags nicht erlaubt.",
        "MenuSettings": "Einstellungen…",
        "MenuTurboOn": "Turbo ein",
        "MenuTurboOff": "Turbo aus",
        "MenuStartWithWindows": "Mit Windows starten",
        "MenuExit": "Beenden",
    }),
    "Spanish": ("cp1252", ["040A"], "0A", {
        "PowerButtonAction": "Uso del botón de encendido",
        "DisplaySetting": "Opciones de pantalla",
        "VantorProfile": "Perfil turbo",
        "Cancel": "Cancelar",
        "Apply": "Aplicar",
        "VantorOff": "Botón de encendido normal",
        "VantorOn": "Botón turbo",
        "ShowOsd": "Mostrar OSD",
        "ShowStatus": "Mostrar estado",
        "Close": "Cerrar",
        "Warning": "Advertencia",
        "OcWarn": "El perfil turbo seleccionado no se puede aplicar en este sistema. "
                  "Elija otro perfil en la configuración.",
        "PowBtnConfigAltered": "Otro programa ha cambiado la acción del botón de encendido. Ahora vuelve a "
                               "funcionar como un botón de encendido normal. Para usarlo como botón turbo, "
                               "seleccione «Botón turbo» en la configuración.",
        "SettingsNotTaken": "La placa no aceptó estos ajustes: %1",
        "AndMore": "%1 y %2 más",
        "SavedNormalUnusable": "No se pudieron usar los ajustes normales guardados; "
                               "los ajustes actuales pasan a ser los normales.",
        "NormalChanged": "Otro programa cambió los valores normales de %1 mientras Vantor no se ejecutaba; esos valores pasan a ser los normales.",
        "StateUnreadable": "Aún no se puede leer el estado turbo guardado. No se puede cambiar el turbo hasta entonces; el programa lo sigue intentando.",
        "TurboOffAfterCrash": "El turbo se desactivó porque Windows no se apagó correctamente mientras estaba activado.",
        "StartWithWindowsUnchanged": "No se pudo cambiar «Iniciar con Windows»: Windows no permitió al programa cambiar su entrada de inicio.",
        "MenuSettings": "Configuración…",
        "MenuTurboOn": "Activar turbo",
        "MenuTurboOff": "Desactivar turbo",
        "MenuStartWithWindows": "Iniciar con Windows",
        "MenuExit": "Salir",
    }),
    # The primary id 04 alone cannot tell the two scripts apart; it stands for Simplified Chinese.
    "SimplifiedChinese": ("cp936", ["0804", "1004"], "04", {
        "PowerButtonAction": "电源按钮功能",
        "DisplaySetting": "显示设置",
        "VantorProfile": "超频配置文件",
        "Cancel": "取消",
        "Apply": "应用",
        "VantorOff": "普通电源按钮",
        "VantorOn": "Turbo 加速按钮",
        "ShowOsd": "显示屏幕提示",
        "ShowStatus": "显示状态",
        "Close": "关闭",
        "Warning": "警告",
        "OcWarn": "无法在此系统上应用所选的超频配置文件。请在设置中选择其他配置文件。",
        "PowBtnConfigAltered": "其他程序更改了电源按钮的操作，电源按钮已恢复为普通电源按钮。"
                               "如需将其用作 Turbo 加速按钮，请在设置中选择“Turbo 加速按钮”。",
        "SettingsNotTaken": "主板未接受以下设置：%1",
        "AndMore": "%1 及其他 %2 项",
        "SavedNormalUnusable": "无法使用已保存的正常设置，当前设置将作为正常设置。",
        "NormalChanged": "Vantor 未运行时，其他程序更改了 %1 的正常值；这些值现在作为正常值。",
        "StateUnreadable": "暂时无法读取已保存的超频状态。在读取之前无法切换超频；程序将继续尝试。",
        "TurboOffAfterCrash": "由于超频开启时 Windows 未正常关机，超频已关闭。",
        "StartWithWindowsUnchanged": "无法更改“随 Windows 启动”：Windows 不允许程序更改其启动项。",
        "MenuSettings": "设置…",
        "MenuTurboOn": "开启 Turbo 加速",
        "MenuTurboOff": "关闭 Turbo 加速",
        "MenuStartWithWindows": "随 Windows 启动",
        "MenuExit": "退出",
    }),
    "TraditionalChinese": ("cp950", ["0404", "0C04", "1404"], None, {
        "PowerButtonAction": "電源按鈕功能",
        "DisplaySetting": "顯示設定",
        "VantorProfile": "超頻設定檔",
        "Cancel": "取消",
        "Apply": "套用",
        "VantorOff": "一般電源按鈕",
        "VantorOn": "Turbo 加速按鈕",
        "ShowOsd": "顯示螢幕提示",
        "ShowStatus": "顯示狀態",
        "Close": "關閉",
        "Warning": "警告",
        "OcWarn": "無法在此系統上套用所選的超頻設定檔。請在設定中選擇其他設定檔。",
        "PowBtnConfigAltered": "其他程式變更了電源按鈕的動作，電源按鈕已恢復為一般電源按鈕。"
                               "若要將其作為 Turbo 加速按鈕使用，請在設定中選擇「Turbo 加速按鈕」。",
        "SettingsNotTaken": "主機板未接受下列設定：%1",
        "AndMore": "%1 及其他 %2 項",
        "SavedNormalUnusable": "無法使用已儲存的正常設定，目前的設定將作為正常設定。",
        "NormalChanged": "Vantor 未執行時，其他程式變更了 %1 的正常值；這些值現在作為正常值。",
        "StateUnreadable": "暫時無法讀取已儲存的超頻狀態。在讀取之前無法切換超頻；程式將繼續嘗試。",
        "TurboOffAfterCrash": "由於超頻開啟時 Windows 未正常關機，超頻已關閉。",
        "StartWithWindowsUnchanged": "無法變更「隨 Windows 啟動」：Windows 不允許程式變更其啟動項目。",
        "MenuSettings": "設定…",
        "MenuTurboOn": "開啟 Turbo 加速",
        "MenuTurboOff": "關閉 Turbo 加速",
        "MenuStartWithWindows": "隨 Windows 啟動",
        "MenuExit": "結束",
    }),
    "Korean": ("cp949", ["0412"], "12", {
        "PowerButtonAction": "전원 버튼 동작",
        "DisplaySetting": "표시 설정",
        "VantorProfile": "터보 프로필",
        "Cancel": "취소",
        "Apply": "적용",
        "VantorOff": "일반 전원 버튼",
        "VantorOn": "터보 버튼",
        "ShowOsd": "OSD 표시",
        "ShowStatus": "상태 표시",
        "Close": "닫기",
        "Warning": "경고",
        "OcWarn": "선택한 터보 프로필을 이 시스템에 적용할 수 없습니다. 설정에서 다른 프로필을 선택하십시오.",
        "PowBtnConfigAltered": "다른 프로그램이 전원 버튼의 동작을 변경했습니다. 전원 버튼은 다시 일반 전원 버튼으로 "
                               "작동합니다. 터보 버튼으로 사용하려면 설정에서 '터보 버튼'을 선택하십시오.",
        "SettingsNotTaken": "보드가 다음 설정을 적용하지 않았습니다: %1",
        "AndMore": "%1 외 %2개",
        "SavedNormalUnusable": "저장된 일반 설정을 사용할 수 없어 현재 설정을 일반 설정으로 사용합니다.",
        "NormalChanged": "Vantor가 실행되지 않는 동안 다른 프로그램이 %1의 일반 값을 변경했습니다. 이제 그 값을 일반 값으로 사용합니다.",
        "StateUnreadable": "저장된 터보 상태를 아직 읽을 수 없습니다. 읽을 수 있을 때까지 터보를 전환할 수 없으며 프로그램이 계속 시도합니다.",
        "TurboOffAfterCrash": "터보가 켜져 있는 동안 Windows가 제대로 종료되지 않아 터보를 껐습니다.",
        "StartWithWindowsUnchanged": "‘Windows 시작 시 실행’을 변경하지 못했습니다. Windows가 프로그램의 시작 항목 변경을 허용하지 않았습니다.",
        "MenuSettings": "설정…",
        "MenuTurboOn": "터보 켜기",
        "MenuTurboOff": "터보 끄기",
        "MenuStartWithWindows": "Windows 시작 시 실행",
        "MenuExit": "종료",
    }),
    "Russian": ("cp1251", ["0419"], "19", {
        "PowerButtonAction": "Назначение кнопки питания",
        "DisplaySetting": "Отображение",
        "VantorProfile": "Профиль турбо",
        "Cancel": "Отмена",
        "Apply": "Применить",
        "VantorOff": "Обычная кнопка питания",
        "VantorOn": "Кнопка турбо",
        "ShowOsd": "Показывать OSD",
        "ShowStatus": "Окно состояния",
        "Close": "Закрыть",
        "Warning": "Внимание",
        "OcWarn": "Выбранный профиль турбо нельзя применить в этой системе. Выберите другой профиль в настройках.",
        "PowBtnConfigAltered": "Другая программа изменила действие кнопки питания. Кнопка снова работает как "
                               "обычная кнопка питания. Чтобы использовать её как кнопку турбо, выберите "
                               "«Кнопка турбо» в настройках.",
        "SettingsNotTaken": "Плата не приняла эти настройки: %1",
        "AndMore": "%1 и ещё %2",
        "SavedNormalUnusable": "Сохранённые обычные настройки непригодны; текущие настройки считаются обычными.",
        "NormalChanged": "Пока Vantor не работал, другая программа изменила обычные значения %1; теперь обычными считаются эти значения.",
        "StateUnreadable": "Сохранённое состояние турбо пока не читается. До тех пор турбо не переключается; программа продолжает попытки.",
        "TurboOffAfterCrash": "Турбо выключен, потому что Windows была завершена некорректно, пока турбо был включён.",
        "StartWithWindowsUnchanged": "Не удалось изменить «Запускать вместе с Windows»: Windows не разрешила программе изменить её запись автозагрузки.",
        "MenuSettings": "Настройки…",
        "MenuTurboOn": "Включить турбо",
        "MenuTurboOff": "Выключить турбо",
        "MenuStartWithWindows": "Запускать вместе с Windows",
        "MenuExit": "Выход",
    }),
}


def write_ini(path, lines, codepage):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(("\r\n".join(lines) + "\r\n").encode(codepage))


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "LangFiles"
    listing = ["[Languages]"]
    for name, (codepage, ids, primary, texts) in LANGUAGES.items():
        assert sorted(texts) == sorted(KEYS), name
        for key in BALLOON_KEYS:
            assert len(texts[key].encode(codepage)) <= BALLOON_LIMIT, (name, key)
        listing += [f"{i}={name}" for i in ids]
        if primary:
            listing.append(f"{primary}={name}")
        lines = [f"; Vantor texts: {name}, code page {codepage[2:]}", "[Translations]"]
        lines += [f"{key}={texts[key]}" for key in KEYS]
        write_ini(target / name / f"{name}.ini", lines, codepage)
    write_ini(target / "VdMultiLang.ini", listing, "ascii")
    print("wrote", len(LANGUAGES), "languages to", target)


if __name__ == "__main__":
    main()
