#!/usr/bin/env python3
"""Groups a target's files into unity batches that compile as they do alone.

    tools/unity-groups.py SIZE FILE...

prints one `FILE;BATCH` line per file that joins a batch of up to SIZE files (sv_unity_batches in the
top-level CMakeLists.txt reads it at configure time, for every library and test program); a file left
out is compiled on its own.

Files in one batch share one translation unit, so whatever one file declares outside a function is seen
by the files after it. Two files join a batch only when no file-scope name of either (function,
variable, type, alias, macro) appears anywhere in the other's text: a helper of the same name, or one
whose overload would become the better match in the other file, keeps them apart. A file with a
using-directive (other than for literals) or an operator at file scope changes what unqualified names
and operators mean after it, so it stays alone.

The declarations are read from the layout clang-format gives every file: what is declared at
namespace scope starts at the first column (no namespace indentation), so a name found there is a
file-scope name (a member defined outside its class counts too); more names than that only make the
batches smaller.
"""
import pathlib
import re
import sys

IDENTIFIER = re.compile(r'[A-Za-z_]\w*')
# Macros and keywords that start a line at the first column without declaring a name of the file.
NOT_DECLARATIONS = {'TEST', 'TEST_F', 'TEST_P', 'TYPED_TEST', 'TYPED_TEST_SUITE', 'INSTANTIATE_TEST_SUITE_P',
                    'static_assert', 'Q_DECLARE_METATYPE', 'namespace', 'extern', 'template'}


def file_scope(text):
    """The file-scope names `text` declares, and whether it must stay alone."""
    names = set()
    alone = False
    for line in text.splitlines():
        if not line or line[0] in ' \t}/*{)' or line.startswith(('#include', '#pragma', '#if', '#endif', '#else')):
            continue
        if m := re.match(r'#\s*define\s+(\w+)', line):
            names.add(m.group(1))
            continue
        if m := re.match(r'using\s+namespace\s+([\w:]+)', line):
            alone = alone or not m.group(1).endswith('_literals')
            continue
        if m := (re.match(r'using\s+(\w+)\s*=', line) or re.match(r'using\s+[\w:]*::(\w+)\s*;', line)
                 or re.match(r'(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)', line)):
            names.add(m.group(1))
            continue
        # Any other declaration: its name is the last identifier before the first ( = { [ ; or :.
        head = re.split(r'[(={\[;]|(?<!:):(?!:)', line, maxsplit=1)[0]
        identifiers = IDENTIFIER.findall(head)
        if not identifiers or identifiers[0] in NOT_DECLARATIONS:
            continue
        if 'operator' in identifiers:
            alone = True
        names.add(identifiers[-1])
    return names, alone


def main(argv):
    if len(argv) < 2 or not argv[0].isdigit() or int(argv[0]) < 2:
        print('usage: unity-groups.py SIZE FILE...   (SIZE at least 2)', file=sys.stderr)
        return 2
    size = int(argv[0])
    batches = []
    for path in argv[1:]:
        text = pathlib.Path(path).read_text(encoding='utf-8')
        names, alone = file_scope(text)
        if alone:
            continue
        tokens = set(IDENTIFIER.findall(text))
        for batch in batches:
            if len(batch['files']) < size and not batch['names'] & tokens and not names & batch['tokens']:
                batch['files'].append(path)
                batch['names'] |= names
                batch['tokens'] |= tokens
                break
        else:
            batches.append({'files': [path], 'names': names, 'tokens': tokens})
    for index, batch in enumerate(batches):
        if len(batch['files']) > 1:
            for path in batch['files']:
                print(f'{path};{index}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
