#!/usr/bin/python3
"""The release archive as a Windows user receives it: check-release-archive.py ARCHIVE VERSION SOURCE_DIR

Unpacks it and checks its file list against the source tree, that every PE file in it is
32-bit and carries the version resource with VERSION, that Vantor.exe has its icon and a
manifest Windows XP accepts, that the board's stand-ins lie only under virtual-board/, and that
the two README.txt files are Windows text with the version, and that no shipped file holds the
absolute path of the source tree or of the build tree the archive lies in.
"""
import re
import struct
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

import pefile

RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24
ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
TRUST_NAMESPACES = ("urn:schemas-microsoft-com:asm.v2", "urn:schemas-microsoft-com:asm.v3")
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1; not 10, which would report major version 10
}
SDK = ["ClOcLib.h", "ClOcLib.def", "ClOcLib.dll", "ClOcLib.lib", "libClOcLib.dll.a", "README.txt", "example/ClOcExample.c"]
VIRTUAL_BOARD = ["VdAcpi.dll", "VdAcpiBoard.txt", "Lull.dll", "imgrw.dll", "vdsysctrl.exe", "vdbutton.exe", "vdboard.exe",
                 "vdlull.exe"]
STAND_IN_NAMES = {name.lower() for name in VIRTUAL_BOARD} | {"powrprof.dll"}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def files_below(folder):
    return [p.relative_to(folder).as_posix() for p in sorted(folder.rglob("*")) if p.is_file()]


def expected_files(source):
    resources = source / "resources"
    return ({"Vantor.exe", "ClOcLib.dll", "README.txt"}
            | {f"Resource/{f}" for f in files_below(resources / "Resource")}
            | {f"LangFiles/{f}" for f in files_below(resources / "LangFiles")}
            | {f"sdk/{f}" for f in SDK}
            | {f"virtual-board/{f}" for f in VIRTUAL_BOARD})


def resource(pe, kind, ident=None):
    """The data of the first resource of a kind (and id), or None."""
    found = resources_by_id(pe, kind)
    if ident is None:
        return next(iter(found.values()), None)
    return found.get(ident)


def resources_by_id(pe, kind):
    found = {}
    types = pe.DIRECTORY_ENTRY_RESOURCE.entries if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE") else []
    for type_entry in types:
        if type_entry.id == kind:
            for entry in type_entry.directory.entries:
                data = entry.directory.entries[0].data.struct
                found[entry.id] = pe.get_data(data.OffsetToData, data.Size)
    return found


def version_strings(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings


def check_version(name, pe, version):
    numbers = [int(n) for n in version.split(".")] + [0]
    ms, ls = numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3]
    fixed = getattr(pe, "VS_FIXEDFILEINFO", None)
    if not check(fixed, f"{name}: no version resource"):
        return
    fixed = fixed[0]
    check((fixed.FileVersionMS, fixed.FileVersionLS) == (ms, ls), f"{name}: file version {fixed.FileVersionMS:#x} {fixed.FileVersionLS:#x}")
    check((fixed.ProductVersionMS, fixed.ProductVersionLS) == (ms, ls), f"{name}: product version differs")
    strings = version_strings(pe)
    for key, value in {"ProductName": "Vantor", "FileVersion": version, "ProductVersion": version,
                       "OriginalFilename": Path(name).name}.items():
        check(strings.get(key) == value, f"{name}: {key} is {strings.get(key)!r}, not {value!r}")
    check(strings.get("FileDescription"), f"{name}: no file description")
    check(strings.get("LegalCopyright", "").startswith("Copyright"), f"{name}: no copyright line")


def ico_images(data):
    count = struct.unpack_from("<HHH", data)[2]
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        images.append(data[offset:offset + size])
    return images


def check_icon(name, pe, ico):
    group = resource(pe, RT_GROUP_ICON)
    if not check(group, f"{name}: no icon"):
        return
    icons = resources_by_id(pe, RT_ICON)
    count = struct.unpack_from("<HHH", group)[2]
    ids = [struct.unpack_from("<H", group, 6 + 14 * i + 12)[0] for i in range(count)]
    check([icons.get(i) for i in ids] == ico_images(ico), f"{name}: its icon is not resources/Vantor.ico")


def check_manifest(name, pe, version, program):
    text = resource(pe, RT_MANIFEST, 1)
    if not check(text, f"{name}: no manifest"):
        return
    text = text.decode("utf-8")
    # Windows XP SP2's parser crashes on an element that declares a namespace twice.
    for tag in re.findall(r"<[^!?/][^>]*>", text):
        check(len(re.findall(r"\sxmlns(:\w+)?=", tag)) <= 1, f"{name}: manifest element with two namespaces: {tag}")
    root = ElementTree.fromstring(text)
    check(root.tag == f"{{{ASM_V1}}}assembly" and root.get("manifestVersion") == "1.0", f"{name}: manifest root {root.tag}")
    identity = root.find(f"{{{ASM_V1}}}assemblyIdentity")
    if check(identity is not None, f"{name}: manifest without assemblyIdentity, which XP requires"):
        check(identity.get("version") == f"{version}.0", f"{name}: manifest version {identity.get('version')}")
        check(identity.get("processorArchitecture") == "x86", f"{name}: manifest architecture {identity.get('processorArchitecture')}")
        check(identity.get("name") == Path(name).stem and identity.get("type") == "win32", f"{name}: manifest identity")
    # XP rejects trustInfo in the assembly's own namespace.
    levels = [(ns, root.find(f"{{{ns}}}trustInfo/{{{ns}}}security/{{{ns}}}requestedPrivileges/{{{ns}}}requestedExecutionLevel"))
              for ns in TRUST_NAMESPACES + (ASM_V1,)]
    levels = [(ns, level) for ns, level in levels if level is not None]
    if check(len(levels) == 1 and levels[0][0] in TRUST_NAMESPACES, f"{name}: manifest execution level: {levels}"):
        level = levels[0][1]
        check((level.get("level"), level.get("uiAccess")) == ("asInvoker", "false"), f"{name}: execution level {level.attrib}")
    if program:
        supported = {os.get("Id").lower() for os in root.iter(f"{{{COMPATIBILITY}}}supportedOS")}
        check(supported == SUPPORTED_OS, f"{name}: supported Windows versions {sorted(supported)}")


def check_windows_text(name, path, first_line):
    lines = path.read_bytes().split(b"\r\n")
    check(not any(b"\n" in line or b"\r" in line for line in lines), f"{name}: line ends other than CRLF")
    check(lines[0].decode() == first_line, f"{name}: first line {lines[0]!r}")


def build_paths(source, archive):
    """The build machine's folders as a file may hold them: narrow and UTF-16 text."""
    folders = {str(source.resolve()), str(archive.resolve().parent)}
    return [(folder, folder.encode(encoding)) for folder in sorted(folders) for encoding in ("utf-8", "utf-16-le")]


def check_no_build_paths(root, present, paths):
    for name in sorted(present):
        data = (root / name).read_bytes()
        found = sorted({folder for folder, encoded in paths if encoded in data})
        check(not found, f"{name}: holds the build machine's folder {found}")


def main():
    archive, version, source = Path(sys.argv[1]), sys.argv[2], Path(sys.argv[3])
    check(archive.name == f"Vantor-{version}-win32.zip", f"archive name {archive.name}")
    with tempfile.TemporaryDirectory() as unpacked, zipfile.ZipFile(archive) as zip_file:
        names = zip_file.namelist()
        check(all("\\" not in n and not n.startswith("/") and ".." not in n.split("/") for n in names), f"odd entry names: {names}")
        zip_file.extractall(unpacked)
        root = Path(unpacked)
        present, expected = set(files_below(root)), expected_files(source)
        check(present == expected, f"missing {sorted(expected - present)}, unexpected {sorted(present - expected)}")
        strays = [n for n in present if Path(n).name.lower() in STAND_IN_NAMES and not n.startswith("virtual-board/")]
        check(not strays, f"stand-ins outside virtual-board/: {strays}")

        pe_files = [n for n in sorted(present) if (root / n).read_bytes()[:2] == b"MZ"]
        check({n for n in present if n.endswith((".exe", ".dll"))} == set(pe_files), f"PE files {pe_files}")
        for name in pe_files:
            pe = pefile.PE(str(root / name))
            check(pe.FILE_HEADER.Machine == 0x14C and pe.OPTIONAL_HEADER.Magic == 0x10B, f"{name}: not a 32-bit PE file")
            check_version(name, pe, version)
            if name.endswith(".exe"):
                check_manifest(name, pe, version, program=name == "Vantor.exe")
        check_icon("Vantor.exe", pefile.PE(str(root / "Vantor.exe")), (source / "resources/Vantor.ico").read_bytes())
        check_no_build_paths(root, present, build_paths(source, archive))

        check_windows_text("README.txt", root / "README.txt", f"Vantor {version}")
        check_windows_text("sdk/README.txt", root / "sdk/README.txt", f"ClOcLib SDK, Vantor {version}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{archive.name}: {len(present)} files as listed, {len(pe_files)} PE files 32-bit with version {version}, "
          "Vantor.exe with its icon and manifest, no build folder in any file")
    return 0


if __name__ == "__main__":
    sys.exit(main())
