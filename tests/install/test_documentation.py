#!/usr/bin/env python3
"""The manual page, its text file and the bash completion against the command.

The build makes them from the command's --help; these cases hold them to what
the command says and takes: every command with its usage, every option its
command line accepts, the exit statuses, the environment of the README, and
for each command exactly the options it takes.
"""

import os
import re
import shutil
import tempfile

from documentation_case import ARGS, CommandCase, main, run


class ManualPage(CommandCase):
    def plain_page(self):
        """The page's text with its hyphens and fonts as a reader sees them."""
        return self.document("gnssant.1").replace("\\-", "-").replace("\\fB", "").replace("\\fI", "") \
            .replace("\\fR", "")

    def section(self, text, name):
        found = re.search(r'^\.SH "?%s"?\n(.*?)(?=^\.SH |\Z)' % re.escape(name), text, flags=re.M | re.S)
        self.assertIsNotNone(found, "the page has no section %s" % name)
        return "\n" + found.group(1)

    def test_every_command_has_its_usage_in_the_page_and_the_text(self):
        page, text = self.plain_page(), self.document("gnssant.txt").replace("\r\n", "\n")
        commands = self.section(page, "COMMANDS")
        self.assertGreaterEqual(len(self.commands), 20)
        for command in self.commands:
            with self.subTest(command=command):
                usage = self.gnssant(command, "--help").stdout.split("\n")[0]
                self.assertTrue(usage.startswith("Usage: gnssant %s" % command), usage)
                entry = usage[len("Usage: "):].rstrip()
                self.assertIn("\n.TP\n%s\n" % entry, commands)
                self.assertIn("\n    %s\n" % entry, text)

    def test_every_option_of_the_command_line_is_in_the_manual(self):
        page, text = self.plain_page(), self.document("gnssant.txt")
        for name in self.options:
            with self.subTest(option=name):
                spellings = ["--" + name] + [s for s, long in self.short.items() if long == name]
                self.assertTrue(any(re.search(r"(^|[\s\[(])%s\b" % re.escape(s), page, flags=re.M)
                                    for s in spellings), spellings)
                self.assertTrue(any(s in text for s in spellings), spellings)

    def test_exit_statuses_and_environment(self):
        page = self.plain_page()
        statuses = re.findall(r"^\.TP\n(\d+)\n", self.section(page, "EXIT STATUS"), flags=re.M)
        self.assertEqual(statuses, ["0", "1", "2"])
        with open(ARGS.readme) as f:
            readme = f.read()
        table = readme.split("\n## Environment\n")[1].split("\n## ")[0]
        variables = [name for name, meaning in re.findall(r"^\| `([A-Z_]+)` \| (.*) \|$", table, flags=re.M)
                     if "Python package" not in meaning]
        self.assertIn("GNSSANT_CONFIG_DIR", variables)
        environment = re.findall(r"^\.TP\n([A-Z_]+)\n", self.section(page, "ENVIRONMENT"), flags=re.M)
        self.assertEqual(sorted(environment), sorted(variables))

    def test_the_page_renders_without_warnings(self):
        groff = shutil.which("groff")
        if not groff:
            self.skipTest("groff is not installed")
        rendered = run(groff, "-man", "-Tutf8", "-ww", "-z", os.path.join(ARGS.documents, "gnssant.1"))
        self.assertEqual((rendered.returncode, rendered.stderr), (0, ""))


class Completion(CommandCase):
    def complete(self, *words):
        """What bash offers for the last of words (the line so far, "" for a new word)."""
        script = ('source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _gnssant; '
                  'printf "%s\\n" "${COMPREPLY[@]}"')
        completed = run(self.bash, "--norc", "-c", script, "bash", os.path.join(ARGS.documents, "gnssant.bash"),
                        "gnssant", *words)
        self.assertEqual(completed.returncode, 0, completed.stderr)
        return sorted(line for line in completed.stdout.split("\n") if line)

    def setUp(self):
        self.bash = shutil.which("bash")
        if not self.bash:
            self.skipTest("bash is not installed")

    def test_words_and_values(self):
        folder = tempfile.mkdtemp(dir=self.tmp)
        os.makedirs(os.path.join(folder, "dbfolder"))
        open(os.path.join(folder, "plot.svg"), "w").close()
        cases = [
            (["he"], ["height"]),
            (["create-"], ["create-antenna", "create-group", "create-method"]),
            (["--db", "x", "pc"], ["pcv"]),
            (["--v"], ["--version"]),
            (["height", "--m"], ["--method", "--model"]),
            (["height", "LEIAX1202GG", "--i"], ["--inverse"]),
            (["--db", "x", "list", "--format", ""], ["csv", "json", "table"]),
            (["pcv", "A", "--e"], ["--elev"]),
            (["--db", os.path.join(folder, "db")], [os.path.join(folder, "dbfolder")]),
            (["plot", "A", "-o", os.path.join(folder, "pl")], [os.path.join(folder, "plot.svg")]),
            (["height", "--", "--m"], []),
        ]
        for words, offered in cases:
            with self.subTest(words=words):
                self.assertEqual(self.complete(*words), offered)

    def accepts(self, command, word):
        """Whether the command line of command takes the option word (the command runs on an empty folder)."""
        name = self.short.get(word, word[2:])
        args = [command, word] + (["1"] if self.options.get(name) else [])
        completed = self.gnssant(*args + ["--db", self.empty])
        return "does not belong to this command" not in completed.stderr

    def test_each_command_offers_exactly_the_options_it_takes(self):
        spellings = ["--" + name for name in self.options] + list(self.short)
        for command in self.commands:
            with self.subTest(command=command):
                offered = set(self.complete(command, "-"))
                taken = {s for s in spellings if self.accepts(command, s)}
                self.assertEqual(self.long_forms(offered), self.long_forms(taken))

    def long_forms(self, words):
        """The options as their long forms: a short form stands for its long option."""
        return {"--" + self.short[w] if w in self.short else w for w in words}


if __name__ == "__main__":
    main()
