#!/usr/bin/env python3
"""tools/unity-groups.py batches two test files only when neither can change what the other means."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / 'tools' / 'unity-groups.py'

PLAIN = '''#include <gtest/gtest.h>

TEST(Plain, Adds)
{
    EXPECT_EQ(1 + 1, 2);
}
'''


def helper_file(name, body='return 1;'):
    return f'''#include <gtest/gtest.h>

namespace {{

int {name}(int value)
{{
    {body}
}}

}} // namespace

TEST({name.capitalize()}Suite, Runs)
{{
    EXPECT_EQ({name}(0), 1);
}}
'''


def batches(files, size=8):
    """The script's batches for `files` (name -> text), as sets of names; files left alone are omitted."""
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in files.items():
            path = pathlib.Path(folder) / name
            path.write_text(text, encoding='utf-8')
            paths.append(str(path))
        out = subprocess.run([sys.executable, str(SCRIPT), str(size), *paths], check=True,
                             capture_output=True, text=True).stdout
    grouped = {}
    for line in out.splitlines():
        path, batch = line.rsplit(';', 1)
        grouped.setdefault(batch, set()).add(pathlib.Path(path).name)
    return sorted(grouped.values(), key=sorted)


class UnityGroupsTest(unittest.TestCase):
    def test_which_files_share_a_batch(self):
        cases = [
            ('files that share no name are batched',
             {'aTest.cpp': helper_file('alpha'), 'bTest.cpp': helper_file('beta')},
             [{'aTest.cpp', 'bTest.cpp'}]),
            ('two helpers of one name stay apart',
             {'aTest.cpp': helper_file('shoot'), 'bTest.cpp': helper_file('shoot', 'return 2;')},
             []),
            ('a helper whose name the other file uses stays apart (its overload could win there)',
             {'aTest.cpp': helper_file('makeJob'), 'bTest.cpp': PLAIN + 'int x = makeJob(2.0);\n'},
             []),
            ('a macro the other file names stays apart',
             {'aTest.cpp': '#define SHOTS 3\n' + PLAIN, 'bTest.cpp': PLAIN + 'int SHOTS = 4;\n'},
             []),
            ('a type the other file names stays apart',
             {'aTest.cpp': 'struct Card {};\n' + PLAIN, 'bTest.cpp': PLAIN + 'void f(Card);\n'},
             []),
            ('a using-directive keeps its file alone',
             {'aTest.cpp': 'using namespace std;\n' + PLAIN, 'bTest.cpp': helper_file('beta')},
             []),
            ('a using-directive for literals does not',
             {'aTest.cpp': 'using namespace std::chrono_literals;\n' + PLAIN, 'bTest.cpp': helper_file('beta')},
             [{'aTest.cpp', 'bTest.cpp'}]),
            ('a file-scope operator keeps its file alone',
             {'aTest.cpp': 'bool operator==(const A &, const A &);\n' + PLAIN, 'bTest.cpp': helper_file('beta')},
             []),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                self.assertEqual(batches(files), expected)

    def test_a_batch_holds_at_most_size_files(self):
        files = {f'f{index}Test.cpp': helper_file(f'helper{index}') for index in range(5)}
        self.assertEqual([len(batch) for batch in batches(files, size=2)], [2, 2])

    def test_a_usage_error_does_nothing(self):
        result = subprocess.run([sys.executable, str(SCRIPT), '1', 'x.cpp'], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, '')


if __name__ == '__main__':
    unittest.main()
