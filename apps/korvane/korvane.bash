# bash completion for korvane. Commands and options come from the tool's own help texts, so the
# completion always matches the installed tool.

# Prints the help of "korvane WORDS...".
_korvane_help() {
    "$@" --help 2>/dev/null
}

# Options of a help text, one a line; with "values", only those that take a value.
_korvane_options() {
    if [[ ${2-} == values ]]; then
        sed -n 's/^  \(-[^ ,]*,\)\{0,1\}\(--[^ ,]*\) [A-Z].*/\2/p' <<<"$1" | sort -u
    else
        sed -n 's/^  \(-[^ ,]*,\)\{0,1\}\(--[^ ,]*\).*/\2/p' <<<"$1" | sort -u
    fi
}

# Commands listed by a help text, one a line.
_korvane_commands() {
    sed -n '/^Subcommands:$/,/^$/s/^  \([^ ]\{1,\}\).*/\1/p' <<<"$1"
}

_korvane() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local -a cmd=("${COMP_WORDS[0]}")
    local help i word skip=0
    help=$(_korvane_help "${cmd[@]}")
    local top_values
    top_values=$(_korvane_options "$help" values)
    # Walk the words typed so far: option values are skipped, command words descend.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if ((skip)); then
            skip=0
        elif [[ $word == -* ]]; then
            if [[ $word != *=* ]] && { _korvane_options "$help" values; echo "$top_values"; } | grep -qxF -- "$word"; then
                skip=1
            fi
        elif grep -qxF -- "$word" <<<"$(_korvane_commands "$help")"; then
            cmd+=("$word")
            help=$(_korvane_help "${cmd[@]}")
        fi
    done

    if ((skip)); then
        # The value of an option: a file name is the likeliest.
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    elif [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_korvane_options "$help")" -- "$cur")
    else
        local commands
        commands=$(_korvane_commands "$help")
        if [[ -n $commands ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        fi
    fi
}

complete -o filenames -F _korvane korvane
